#pragma once

// Wires the quote center's element messages and broadcasts to the view manager. UI thread; idempotent.
void InstallQuoteCenterViewSeam();
