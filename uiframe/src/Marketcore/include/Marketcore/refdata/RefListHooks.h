// Puts the reference lists (leading-index list, list filter data, market variety data, home-page data)
// and the index component table behind the hooks of the market rules, the option data, the
// extra-information answer and the trade side's start-up and release.
// Called once at module start-up on the UI thread; hooks already set are left alone.
#pragma once

__attribute__((visibility("default"))) void InstallRefListHooks();
