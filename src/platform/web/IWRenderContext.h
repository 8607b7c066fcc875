#pragma once
// What one render of a page collects besides the markup: the start-up script lines and the controls written.
#include <set>
#include <string>
#include <vector>

class TIWAppForm;

class TIWRenderContext
{
public:
    explicit TIWRenderContext(TIWAppForm& form) : fForm(form) {}

    TIWAppForm& Form() const { return fForm; }
    void AddStartupLine(std::string line) { fStartupLines.push_back(std::move(line)); }
    const std::vector<std::string>& StartupLines() const { return fStartupLines; }
    void MarkRendered(const std::string& htmlName) { fRendered.insert(htmlName); }
    const std::set<std::string>& Rendered() const { return fRendered; }

private:
    TIWAppForm& fForm;
    std::vector<std::string> fStartupLines;
    std::set<std::string> fRendered;
};
