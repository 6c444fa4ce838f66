#pragma once
// Bringing progress made away from the server back together with the server's record.
//
// `server` is what the server holds now, `base` what this device last knew the server held, and
// `local` the device's record, changed since `base` without the server seeing it. The rules:
//   levels and best scores      the higher of server and local
//   owned items                 owned in either
//   coins and support counts    the server's value plus what was earned minus what was spent
//                               away from it (local - base), never below zero
//   equipped items              the local choice when it is owned after the merge, else the server's
//   everything else             the server's
#include "game/data/ThePlayerData.h"

ThePlayerData MergeOfflineProgress(const ThePlayerData& server, const ThePlayerData& base,
                                   const ThePlayerData& local);
