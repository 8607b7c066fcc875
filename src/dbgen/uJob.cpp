/*
 * Turns the fields of a scheduler job into PL/SQL for Oracle's DBMS_SCHEDULER. The constructor
 * sends the name through setName, so both ways of setting it share the upper-casing and the length
 * limit. getJobCode reads the fields as they stand at the call and changes none of them, so the
 * action lines have to be filled in before it.
 */
#include "uJob.h"

#include "Texto.h"
#include "uExceptions.h"

TJob::TJob(const std::string& name, std::string jobType, std::string start_date, bool status)
    : fJobType(std::move(jobType)), fStartDate(std::move(start_date)), fStatus(status)
{
    setName(name);
}

void TJob::setName(const std::string& name)
{
    fName = UpperCase(name);
    if (Length(fName) > 15)
        throw EBaseException("O nome do job não pode ter mais de 15 caracteres.");
}

std::string TJob::getJobCode() const
{
    const std::string nome = QuotedStr(fName);
    std::string texto = "BEGIN ";
    // A forced drop first; when that fails, a plain drop whose failure is ignored too.
    texto += "begin ";
    texto += "  DBMS_SCHEDULER.DROP_JOB (" + nome + ", true ); ";
    texto += "exception when others then ";
    texto += "  begin DBMS_SCHEDULER.DROP_JOB (" + nome + " ); exception when others then null; end;";
    texto += "end;";

    texto += "DBMS_SCHEDULER.CREATE_JOB ( ";
    texto += "job_name => " + nome + ", ";
    texto += "job_type => " + QuotedStr(fJobType) + ", ";
    texto += "job_action => '";
    // The lines are joined with nothing between them, so a line must carry its own space or line
    // break.
    for (const auto& linha : fJobAction)
        texto += linha;
    texto += "', ";
    // Goes in unquoted: fStartDate has to be a PL/SQL expression, such as SYSTIMESTAMP.
    texto += "start_date => " + fStartDate + ", ";
    if (!fRepeatInterval.empty())
        texto += "repeat_interval => " + QuotedStr(fRepeatInterval) + ", ";
    if (!fComments.empty())
        texto += "comments => " + QuotedStr(fComments) + ", ";
    // Created disabled, so that the priority is in place before the enable call lets the job run.
    texto += "enabled => FALSE ); ";

    const std::string nomeAparado = QuotedStr(Trim(fName));
    texto += "DBMS_SCHEDULER.SET_ATTRIBUTE( ";
    texto += "name => " + nomeAparado;
    texto += ", attribute => 'job_priority', value => " + QuotedStr(Trim(std::to_string(fPriority))) + " );";
    texto += "DBMS_SCHEDULER.enable( name => " + nomeAparado + " );";
    texto += "END;";
    return texto;
}
