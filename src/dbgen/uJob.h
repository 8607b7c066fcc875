#pragma once
// A scheduler job held as data; its text is one anonymous block that drops any job of the same name and creates,
// prioritises and enables it.
#include <string>
#include <vector>

class TJob
{
public:
    TJob(const std::string& name, std::string jobType, std::string start_date, bool status);

    // Stored upper-cased; a name over 15 characters is refused after it was stored.
    void setName(const std::string& name);
    void setJobType(const std::string& value) { fJobType = value; }
    void setStartDate(const std::string& value) { fStartDate = value; }
    void setRepeatInterval(const std::string& value) { fRepeatInterval = value; }
    void setComments(const std::string& value) { fComments = value; }
    void setPriority(int value) { fPriority = value; }
    void setStatus(bool value) { fStatus = value; }
    const std::string& getName() const { return fName; }
    const std::string& getJobType() const { return fJobType; }
    const std::string& getStartDate() const { return fStartDate; }
    const std::string& getRepeatInterval() const { return fRepeatInterval; }
    const std::string& getComments() const { return fComments; }
    int getPriority() const { return fPriority; }
    bool getStatus() const { return fStatus; }

    // The action lines; whoever adds a line doubles the apostrophes inside it.
    std::vector<std::string>& Action() { return fJobAction; }

    std::string getJobCode() const;

private:
    std::string fName;
    std::string fJobType;
    std::string fStartDate;
    std::string fRepeatInterval;
    std::string fComments;
    int fPriority = 3;
    std::vector<std::string> fJobAction;
    bool fStatus;
};
