#pragma once
// What the portal needs of the employee's session with the workflow server: its login and the count of his active
// tasks (the employee menu's badge). The workflow client registers its implementation at start-up; without one
// nothing is counted and the workflow pages are not in the program.
#include <functional>
#include <memory>
#include <string>

class ISessaoWorkflow
{
public:
    virtual ~ISessaoWorkflow() = default;
    virtual bool isLogged() const = 0;
    // Logs in; a failure raises an exception whose message is fit for the user.
    virtual bool login() = 0;
    // The number of the employee's active tasks, logging in first when not logged in; a failure raises.
    virtual int contarSolicitacoesAtivas() = 0;
};

// Builds the session of a user from his personal and professional e-mails and his stored (scrambled) password.
using TFabricaSessaoWorkflow = std::function<std::unique_ptr<ISessaoWorkflow>(
    const std::string& emailPessoal, const std::string& emailProf, const std::string& senha)>;

// Registering again replaces the factory; an empty one removes it.
void registrarSessaoWorkflow(TFabricaSessaoWorkflow fabrica);
// A new session of the registered implementation, or none.
std::unique_ptr<ISessaoWorkflow> criarSessaoWorkflow(const std::string& emailPessoal, const std::string& emailProf,
                                                     const std::string& senha);
