// Private to the pinyin initials of the small helpers.
#pragma once

constexpr int kSecondLevelCount = 3008;
extern const char kSecondLevelPinyinInitials[kSecondLevelCount + 1];
