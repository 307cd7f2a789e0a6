#pragma once

// The file layer's prompt answered from a script, in-process: the names it was asked about,
// in order; an optional action runs at each question before its answer goes back.

#include "archive/OCFile.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ScriptedPrompt : public OCOpenPrompt {
public:
    explicit ScriptedPrompt(std::vector<Answer> answers = {},
                            std::function<void(size_t)> onAsk = nullptr)
        : answers(std::move(answers)), onAsk(std::move(onAsk))
    {
    }
    // Past the script's end every question is answered Ignore.
    Answer CannotOpen(const char* fileName) override
    {
        asked.emplace_back(fileName);
        if (onAsk)
            onAsk(asked.size() - 1);
        return asked.size() <= answers.size() ? answers[asked.size() - 1] : Answer::Ignore;
    }

    std::vector<std::string> asked;

private:
    std::vector<Answer> answers;
    std::function<void(size_t)> onAsk;
};
