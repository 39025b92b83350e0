// Records what a run asks of its window.
#pragma once

#include <string>
#include <vector>

#include "automation/outputs/run_hooks.h"

struct HookLog {
    int eventsLet = 0;
    std::vector<int> shown;      // maxima the gauge was shown with
    std::vector<int> positions;  // every position it was moved to
    int hidden = 0;
    std::vector<std::string> notices;

    setout::RunHooks hooks() {
        setout::RunHooks h;
        h.letEventsRun = [this] { ++eventsLet; };
        h.progressShown = [this](int maximum) { shown.push_back(maximum); };
        h.progressed = [this](int position) { positions.push_back(position); };
        h.progressHidden = [this] { ++hidden; };
        h.notify = [this](const std::string& m) { notices.push_back(m); };
        return h;
    }
};
