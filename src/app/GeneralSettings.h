#pragma once

#include <cstdint>
#include <string>

#include "options/FileTypes.h"

namespace vellumar {

/// The settings of section "general" as held in memory during a run; members are named after
/// their keys and start with their defaults.
struct GeneralSettings {
    std::string lastdir;
    std::string lastfile;
    bool mainexit = true;
    std::int32_t lastpagex = 1;
    std::string filemask{FileTypeTable::kDefaultStoredMask};
    std::string filetypeused;
    std::int32_t mainleft = 10;
    std::int32_t maintop = 10;
    std::int32_t mainheight = 460;
    std::int32_t mainwidth = 620;
    std::int32_t bookleft = 10;
    std::int32_t booktop = 10;
    std::int32_t bookheight = 460;
    std::int32_t bookwidth = 620;
    bool mainmax = false;
    bool bookwinmax = false;
    bool bookmax = true;
    bool trayicon = true;
    bool autohtml = true;
    bool autosort = true;
    bool fontsmooth = true;
    bool toolbar = true;
    bool statusbar = true;
    /// Kept from run to run; nothing else uses it.
    bool toolbar2 = true;
    /// Kept from run to run; nothing else uses it.
    bool statusbar2 = true;
    bool previewright = false;
    bool preview = true;
    /// Automatic GB2312/Big5 conversion: 0 none, 1 Big5 to GB, 2 GB to Big5. Written at exit
    /// but never read: every run starts with 0.
    std::int32_t gbbig5 = 0;
    std::int32_t SpeedTime = 1200;
    std::int32_t SpeedMode = 0;
    std::int32_t face = 0;
    /// The reader's own chapter heading rule: a regular expression (UTF-8) that finds more
    /// headings for the contents panel; empty for none.
    std::string chapterrule;

    bool operator==(const GeneralSettings&) const = default;
};

}  // namespace vellumar
