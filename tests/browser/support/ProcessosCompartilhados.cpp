// What the test of several portal processes on one database asks each process to do, through the browser session
// of its request:
//   /teste/processos/travar?periodo=N   claims the collective time-clock run of the period for the session and keeps
//                                       it; answers "travado", or the refusal's text;
//   /teste/processos/soltar?periodo=N   ends the session's claim;
//   /teste/processos/enviar             starts the process's mail sender over the queue, as a page that queued a
//                                       batch does, and answers at once;
//   /teste/processos/pid                answers the process's id, so a test behind a proxy sees where it was sent.
#include "IWApplication.h"
#include "IWServer.h"
#include "funcoesBanco.h"
#include "uExceptionProcessoPonto.h"
#include "uThreadEmailLote.h"

#include <string>
#include <unistd.h>

void registrarProcessosCompartilhados()
{
    TIWServer::RegisterContentHandler(
        "/teste/processos/", [](TIWApplication&, const TIWRequest& request, TIWResponse& response) {
            response.contentType = "text/plain; charset=utf-8";
            const std::string acao = request.path.substr(std::string("/teste/processos/").size());
            const auto periodo = request.query.find("periodo");
            if (acao == "pid")
            {
                response.body = std::to_string(getpid());
                return true;
            }
            if (acao == "enviar")
            {
                getThreadEmailLote()->enviar("email", true);
                response.body = "enviando";
                return true;
            }
            if (periodo == request.query.end())
                return false;
            if (acao == "travar")
            {
                try
                {
                    iniciarProcessamentoPonto(false, std::stoi(periodo->second), 0);
                    response.body = "travado";
                }
                catch (const TExceptionProcessoPonto& e)
                {
                    response.body = e.what();
                }
                return true;
            }
            if (acao == "soltar")
            {
                finalizarProcessamento("processamento_ponto_" + periodo->second);
                response.body = "solto";
                return true;
            }
            return false;
        });
}
