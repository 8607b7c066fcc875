/*
 * Parses a formula with a stack of states and a table looked up by the top state and the current
 * token. Steps shift, reduce or run a semantic action until the table accepts; errors leave by
 * exception. Declarations made before an error are not undone here.
 */
#include "Sintatico.h"

#include "Gramatica.h"
#include "Semantico.h"
#include "Texto.h"

void TSintatico::parse(TLexico& scanner, TSemantico& semanticAnalyser)
{
    fScanner = &scanner;
    fSemanticAnalyser = &semanticAnalyser;
    fScanner->setPosition(1);
    fStack.assign(1, 0);
    fAninhamento = 0;
    fPreviousToken.reset();
    fCurrentToken = fScanner->nextToken();
    while (!step())
    {
    }
}

bool TSintatico::step()
{
    const TParserTable& tabela = TParserTable::instancia();
    if (!fCurrentToken)
    {
        // The end token stands just after the last one: after "10" at position 5 it is at 7, and
        // with no tokens at 0.
        int pos = fPreviousToken ? fPreviousToken->getPosition() + Length(fPreviousToken->getLexeme()) : 0;
        fCurrentToken = std::make_unique<TToken>(tkFim, "$", pos);
    }
    int estado = fStack.back();
    const TAcaoParser& acao = tabela.acao(estado, fCurrentToken->getId());
    switch (acao.tipo)
    {
    case TTipoAcao::shift:
        contarAninhamento(*fCurrentToken);
        fStack.push_back(acao.valor);
        fPreviousToken = std::move(fCurrentToken);
        fCurrentToken = fScanner->nextToken();
        return false;
    case TTipoAcao::reduce:
    {
        const TProducao& producao = PRODUCTIONS()[static_cast<size_t>(acao.valor)];
        // The right side is popped first, because the next state is looked up from the one
        // uncovered below it.
        fStack.resize(fStack.size() - producao.direita.size());
        fStack.push_back(tabela.acao(fStack.back(), producao.esquerda).valor);
        return false;
    }
    case TTipoAcao::semantico:
        // Action 1 maps to PRIMEIRO_MARCADOR itself. The marker takes a stack place without
        // consuming a token, so a production that holds it must count it.
        fStack.push_back(tabela.acao(estado, PRIMEIRO_MARCADOR - 1 + acao.valor).valor);
        fSemanticAnalyser->executeAction(acao.valor, *fPreviousToken);
        return false;
    case TTipoAcao::aceita:
        return true;
    default:
        throw ESyntaticError("Erro estado " + std::to_string(estado), fCurrentToken->getPosition());
    }
}

void TSintatico::contarAninhamento(const TToken& token)
{
    // The parse itself keeps its stack on the heap; the bound protects the evaluator that will run the formula.
    switch (token.getId())
    {
    case tkAbreParenteses:
    case tkSe:
    case tkPercorra:
        // Exactly ANINHAMENTO_MAXIMO open levels are accepted; the next one throws.
        if (++fAninhamento > ANINHAMENTO_MAXIMO)
            throw ENestingError(token.getPosition());
        break;
    case tkFechaParenteses:
    case tkFimSe:
    case tkFimPercorra: --fAninhamento; break;
    default: break;
    }
}
