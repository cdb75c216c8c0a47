// The keys of the saved progress.
#pragma once

#include <array>

namespace kb {

// Every key the game keeps in the saved progress; nothing else is ever stored.
inline constexpr const char* kSaveData = "SaveData";    // highest level opened, 2 to the last
inline constexpr const char* kBallData = "BallData";    // chosen ball skin, 1..8
inline constexpr const char* kAdsData1 = "AdsData1";    // beach ball: 3 = unlocked
inline constexpr const char* kAdsData2 = "AdsData2";    // shield ball: 5 = unlocked
inline constexpr const char* kAdsData3 = "AdsData3";    // world ball: 5 = unlocked
inline constexpr const char* kAdsData4 = "AdsData4";    // blade ball: 7 = unlocked
inline constexpr const char* kFirstAnim = "FirstAnim";  // first-run intro: 1 not shown, 2 shown

inline constexpr std::array<const char*, 7> kSaveKeys = {kSaveData, kBallData, kAdsData1, kAdsData2,
                                                         kAdsData3, kAdsData4, kFirstAnim};

}  // namespace kb
