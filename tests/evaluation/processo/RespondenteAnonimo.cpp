// Another process of the portal, for the tests of anonymous surveys that need a second process or one that dies:
//   respondente_anonimo WEBCONFIG PESQUISA PERGUNTA PESSOA OPCAO
// It loads the survey for the person and prints "pronto"; on a line of its input it chooses the option of the
// objective question and concludes, then prints "retida" (the answers are held) or the alerts the page would show.
// It then waits for SIGTERM, a clean stop, which writes what the process holds and prints "encerrado"; a SIGKILL
// loses it.
#include "ContextoTeste.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "uConnection.h"
#include "uControlQuestionario.h"
#include "uEstruturaRH.h"
#include "uPoolConexao.h"
#include "uRespostasAnonimas.h"

#include <csignal>
#include <iostream>
#include <pthread.h>

namespace
{
class TPaginaRespondente : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::cerr << "uso: respondente_anonimo WEBCONFIG PESQUISA PERGUNTA PESSOA OPCAO\n";
        return 2;
    }
    // Before any thread starts, so that every thread of the process leaves SIGTERM to sigwait below.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    const int pesquisa = static_cast<int>(StrToIntDef(argv[2], 0));
    const int pergunta = static_cast<int>(StrToIntDef(argv[3], 0));
    const int pessoa = static_cast<int>(StrToIntDef(argv[4], 0));
    const int opcao = static_cast<int>(StrToIntDef(argv[5], 0));
    try
    {
        setConnectionFile(argv[1]);
        dbStruct = std::make_unique<TEstruturaRH>();
        ContextoTeste contexto;
        contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 30, 0); };
        contexto.atual = {"respondente", "Respondente", pessoa};
        TInstalacaoContextoPortal instalacao(contexto);
        ContextoTeste::entrar("sessao-respondente-" + std::to_string(pessoa));
        TPoolConexao::getInstancia(true);
        TIWServer servidor(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
        TIWApplication app(servidor, "sessao-respondente");
        TIWRequestScope escopo(app, nullptr, nullptr);
        auto* pagina = app.CreateForm<TPaginaRespondente>();
        TControlQuestionario motor(pesquisa, 0, "pesquisas", "pesq_clima_matriz_pessoas", "pesq", "idPesquisa",
                                   "codQuestionario", *pagina);
        motor.setQuestAnonimo("pesq_clima_anon", "idPesquisa", "statusResposta", pessoa);
        motor.carregarControles();
        std::cout << "pronto" << std::endl;
        std::string linha;
        std::getline(std::cin, linha);
        auto* grupo = dynamic_cast<TIWRadioGroup*>(pagina->FindComponent("ctrl" + std::to_string(pergunta)));
        if (!grupo)
        {
            std::cerr << "respondente_anonimo: sem a pergunta " << pergunta << "\n";
            return 1;
        }
        grupo->ItemIndex = opcao;
        app.TakeInitProc();
        motor.clickConcluir();
        if (motor.questionarioRespondido())
            std::cout << "retida" << std::endl;
        for (const std::string& l : app.TakeInitProc())
            if (l.rfind("qx.mensagem(", 0) == 0)
                std::cout << l << std::endl;
        int recebido = 0;
        sigwait(&sinais, &recebido);
        TRespostasAnonimas::processo().gravarTodas();
        std::cout << "encerrado" << std::endl;
        TPoolConexao::getInstancia(true);
    }
    catch (const std::exception& e)
    {
        std::cerr << "respondente_anonimo: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
