#pragma once

#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

enum class CertifiedStatus
{
    NotCertified = -1,
    Certified,
    Certifying,
    CertifiedFail,
};

/// How far the player's identity is certified, and how long they may play.
struct AntiAddictionInfo
{
    bool IsChinaPlayer = false;
    CertifiedStatus Status = CertifiedStatus::NotCertified;
    bool IsAdult = false;
    int64_t PlayLeftSecond = 0;
    int64_t PlayEndAt = 0;
    std::string SessionId;
    int FailCount = 0;
    bool IsHoliday = false;
    CertifiedStatus StatusLatest = CertifiedStatus::NotCertified;
    bool isPlayAllowTime = false;
};

} // namespace ZUB
