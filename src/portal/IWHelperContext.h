#pragma once
// The two script texts a control writes for the browser, held while the control's render changes them: its JavaScript
// text (functions written with the control's markup) and its start-up script (run once the page has loaded).
#include <string>

class TIWHelperContext
{
public:
    const std::string& getJavaScript() const { return fJavaScript; }
    void setJavaScript(std::string texto) { fJavaScript = std::move(texto); }
    const std::string& getInitProcScript() const { return fInitProc; }
    void setInitProcScript(std::string texto) { fInitProc = std::move(texto); }

private:
    std::string fJavaScript;
    std::string fInitProc;
};
