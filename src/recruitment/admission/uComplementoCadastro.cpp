/*
 * Builds what the admission wizard needs from the database and turns the person row into a
 * checklist e-mail. The caller opens the row with abrirPessoaAdmissao and passes that same dataset
 * to enviarEmailComplemento, which reads the selection process from it, looks up the person in
 * charge and the SMTP settings, and has corpoEmailComplemento test the row against the three
 * constant tables. Delivery problems come back in the result instead of stopping the caller. The
 * remaining functions compute texts, list items and a date limit, and keep no state between calls.
 */
#include "uComplementoCadastro.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uThreadEmail.h"

#include <vector>

namespace
{

// Pairs a column of the person row with the line the e-mail shows when that column is empty. The
// leading space of the line is part of the text and indents it under its section title.
struct TItemChecklist
{
    const char* coluna;
    const char* linha;
};

// The order of the entries is the order of the lines in the e-mail. The array length is deduced by
// faltantes, so a further column needs just another entry here.
const TItemChecklist kDadosPessoais[] = {
    {"nome", " Pessoal - Nome"},
    {"cpf", " Pessoal - CPF"},
    {"datanascimento", " Pessoal - Data de nascimento"},
    {"naturalidade", " Pessoal - Natural"},
    {"estadoCivil", " Pessoal - Estado Civil"},
    {"ufOrigem", " Pessoal - Estado de origem"},
    {"idPaisNacionalidade", " Pessoal - Nacionalidade"},
    {"racaCor", " Pessoal - Raça/Cor"},
    {"fatorRh", " Pessoal - Fator RH"},
    {"tipoSanguineo", " Pessoal - Tipo Sangüíneo"},
    {"end_logradouro", " Endereço - Logradouro"},
    {"end_numero", " Endereço - Número"},
    {"end_complemento", " Endereço - Complemento"},
    {"end_cep", " Endereço - Cep"},
    {"end_bairro", " Endereço - Bairro"},
    {"end_cidade", " Endereço - Cidade"},
    {"end_uf", " Endereço - Estado"},
    {"fone_ddd", " Contato - DDD Telefone"},
    {"fone_numero", " Contato - Número Telefone"},
    {"celular_ddd", " Contato - DDD Celular"},
    {"celular_numero", " Contato - Número Celular"},
    {"email", " Contato - E-mail Pessoal"},
};

const TItemChecklist kDocumentos[] = {
    {"rg_numero", " Carteira de identidade(RG) - Número"},
    {"rg_Orgao", " Carteira de identidade(RG) - Órgão"},
    {"rg_dataEmissao", " Carteira de identidade(RG) - Data de emissão"},
    {"rg_uf", " Carteira de identidade(RG) - Estado"},
    {"ctps_numero", " CTPS - Número"},
    {"ctps_serie", " CTPS - Série"},
    {"ctps_Uf", " CTPS - Estado"},
    {"ctps_DataEmissao", " CTPS - Data de emissão"},
    {"eleitor_Numero", " Título eleitoral - Número"},
    {"eleitor_Zona", " Título eleitoral - Zona"},
    {"eleitor_Secao", " Título eleitoral - Seção"},
    {"eleitor_Municipio", " Título eleitoral - Município"},
    {"habilitacao_Numero", " Carteira nacional de habilitação (CNH) - Número"},
    {"habilitacao_Categoria", " Carteira nacional de habilitação (CNH) - Categoria"},
    {"habilitacao_dataEmissao", " Carteira nacional de habilitação (CNH) - Data de emissão"},
    {"habilitacao_dataValidade", " Carteira nacional de habilitação (CNH) - Data de validade"},
    {"habilitacao_dataprimeira", " Carteira nacional de habilitação (CNH) - Data 1ª habilitação"},
    {"conselho_Sigla", " Conselho - Sigla"},
    {"conselho_Numero", " Conselho - Número"},
    {"nomePai", " Filiação - Nome do pai"},
    {"nomeMae", " Filiação - Nome da mãe"},
    {"representante_nome", " Representante - Nome"},
    {"representante_ctps_numero", " Representante - Número - CTPS"},
    {"representante_ctps_serie", " Representante - Série - CTPS"},
};

// The agency is checked as a number (0 and null are both none), the others as texts.
const TItemChecklist kBancarias[] = {
    {"idAgencia", " Bancárias - Agência"},
    {"contacorrente_numero", " Bancárias - Conta corrente"},
    {"ContaCorrente_dv", " Bancárias - Dígito"},
    {"Contacorrente_tipo", " Bancárias - Tipo de conta"},
};

// Returns one line per empty column, in table order, or an empty text when nothing is missing;
// corpoEmailComplemento relies on that empty text to leave the whole section out.
template <size_t N> std::string faltantes(TDataSet& pessoa, const TItemChecklist (&itens)[N])
{
    std::string texto;
    for (const TItemChecklist& item : itens)
    {
        const TField& f = pessoa.FieldByName(item.coluna);
        // A value made of spaces counts as missing because it is trimmed first. The agency needs
        // the numeric test, since a stored 0 read as text would be "0" and pass as filled.
        const bool vazio = SameText(item.coluna, "idAgencia") ? f.AsInteger() == 0 : Trim(f.AsString()).empty();
        if (vazio)
            texto += std::string(item.linha) + "\n" + "\r\n";
    }
    return texto;
}

// The result goes between double quotes in a message header: a quote inside the name would close
// the quoted part early, and a line break would end the header line.
std::string semQuebrasNemAspas(const std::string& texto)
{
    std::string r;
    for (char c : texto)
        if (c != '\r' && c != '\n' && c != '"')
            r += c;
    return r;
}

} // namespace

// The pieces given to addWhere carry their own connector, so a further condition must start with
// "and" like the second one. When a candidate has several rows of this kind, ordering by id puts
// the oldest id first, and that is the row the callers work on.
std::unique_ptr<TExADOQuery> abrirPessoaAdmissao(int32_t idCandidato)
{
    TQueryBuilder builder("pessoas");
    builder.addWhere("idcandidato = :P0");
    builder.addWhere("and tipoPessoa = 'C'");
    builder.setOrderBy("id");
    // Negative ids are bound as 0, the same value candidatoDaSessao gives when no candidate is
    // logged in.
    builder.setParameter(0, Variant(static_cast<int64_t>(idCandidato > 0 ? idCandidato : 0)), TFieldType::ftInteger);
    return builder.CreateQuery(true);
}

// The heading is added together with the first section that has something missing, so a text still
// empty after the loop means that all fields are filled. With just the CPF and the agency missing,
// the body is the heading, "Dados Pessoais:" with one line and "Informações Bancárias:" with one
// line; the documents section does not appear.
std::string corpoEmailComplemento(TDataSet& pessoa, const std::string& nomeCandidato)
{
    const std::string cabecalho = "Complemento de cadastro\n\nO candidato " + nomeCandidato +
                                  " complementou o cadastro, segue a lista dos itens não cadastrados." + "\n" + "\n";
    std::string corpo;
    const std::pair<const char*, std::string> secoes[] = {
        {"Dados Pessoais:", faltantes(pessoa, kDadosPessoais)},
        {"Documentos / Filiação:", faltantes(pessoa, kDocumentos)},
        {"Informações Bancárias:", faltantes(pessoa, kBancarias)},
    };
    for (const auto& [titulo, lista] : secoes)
        if (!lista.empty())
            corpo = (corpo.empty() ? cabecalho : corpo) + titulo + "\n" + "\n" + lista + "\n";
    if (corpo.empty())
        corpo = "Complemento de cadastro\n\nO candidato " + nomeCandidato +
                " complementou o cadastro. Todos os campos foram preenchidos." + "\n";
    return corpo;
}

// The name is stripped of quotes and breaks, but the address is merely trimmed, so the caller must
// have validated it first, as enviarEmailComplemento does.
std::string remetenteComplemento(const std::string& nomeCandidato, const std::string& email)
{
    return "\"" + semQuebrasNemAspas(Trim(nomeCandidato)) + "\"<" + Trim(email) + ">";
}

// Tells two kinds of "not sent" apart: an early return leaves `motivo` empty because no sending
// was tried, while a refusal by the sender or an exception fills it.
TEnvioComplemento enviarEmailComplemento(TDataSet& pessoa, const std::string& nomeCandidato)
{
    TEnvioComplemento r;
    try
    {
        TQueryBuilder responsavel("pessoas", "p");
        responsavel.setFields("p.Nome, p.id, p.email, p.emailEmpresa, p.idcandidato, p.idProcessoSelecao, "
                              "s.idpessoaresponsavel");
        // The join matches the process by its id alone, and the where then keeps the person whose
        // id is that process's responsible. For a process 12 whose responsible is person 40, the
        // result is the row of person 40; a process without a responsible leaves the query empty.
        responsavel.addLeftJoin("sel_processos", "s", "s.id = :P0");
        responsavel.addWhere("p.id = s.idpessoaresponsavel");
        responsavel.setParameter(0, Variant(pessoa.FieldByName("idProcessoSelecao").AsInteger()),
                                 TFieldType::ftInteger);
        const std::unique_ptr<TExADOQuery> q = responsavel.CreateQuery(true);
        TQueryBuilder smtp("configuracoes");
        smtp.setFields("SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, SMTP_requerAutSSL, SMTP_usuario, "
                       "SMTP_senha, Proxy_utiliza, Proxy_servidor, Proxy_porta");
        const std::unique_ptr<TExADOQuery> c = smtp.CreateQuery(true);
        if (q->IsEmpty() || c->IsEmpty())
            return r;
        const std::string destino = Trim(q->FieldByName("emailEmpresa").AsString());
        const std::string pessoal = Trim(q->FieldByName("email").AsString());
        const std::string servidor = Trim(c->FieldByName("SMTP_servidor").AsString());
        const int porta = static_cast<int>(c->FieldByName("SMTP_porta").AsInteger());
        // The personal address becomes the sender's: a text that is no address would reach the message's head.
        if (!validarEmail(destino) || !validarEmail(pessoal) || servidor.empty() || porta == 0)
            return r;
        TThreadEmail email;
        email.setServidorSMTP(servidor);
        email.setPorta(porta);
        email.setAssunto(kAssuntoComplemento);
        email.setRemetente(remetenteComplemento(nomeCandidato, pessoal));
        email.setEmailDest(destino);
        // The settings hold these flags as text: "1" turns them on, and another value or none
        // leaves them off.
        email.fRequerAut = c->FieldByName("SMTP_requerAutenticacao").AsString() == "1";
        email.fRequerAutSSL = c->FieldByName("SMTP_requerAutSSL").AsString() == "1";
        if (email.fRequerAut)
        {
            email.setUsuario(c->FieldByName("SMTP_usuario").AsString());
            email.setSenha(c->FieldByName("SMTP_senha").AsString());
        }
        email.setMensagem(corpoEmailComplemento(pessoa, nomeCandidato));
        // With false the sending runs on this thread, which is why its status can be read on the
        // next line.
        email.enviarEmail(false);
        r.enviado = email.getStatusEnviado();
        if (!r.enviado)
            r.motivo = email.GetErroEnvio();
    }
    catch (const std::exception& e)
    {
        // The wizard concludes whatever becomes of the e-mail; the reason is kept with the result.
        r.enviado = false;
        r.motivo = e.what();
    }
    return r;
}

// Appends to the list without clearing it, so a caller that changes the state has to empty the
// list first.
void putAreasGeograficasUf(TStrings& lista, const std::string& uf)
{
    // An empty text is stored as null: no area matches a missing state.
    if (Trim(uf).empty())
        return;
    TQueryBuilder builder("tabela_areasGeograficas");
    builder.setFields("id, nome, cidade, uf");
    builder.addWhere("uf = :P0");
    builder.setParameter(0, Variant(Trim(uf)), TFieldType::ftString);
    builder.setOrderBy("nome");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string descricao =
            textDescricaoAreaGeografica(q->FieldByName("nome").AsString(), q->FieldByName("cidade").AsString());
        // The list takes ownership of the item, which carries the area's id as text beside the
        // description shown.
        lista.AddObject(descricao, std::make_unique<TItem>(Trim(q->FieldByName("id").AsString()), descricao));
    }
}

// "Centro" with the city "Campinas" gives "Centro ( Cid.:Campinas )"; with a blank city it gives
// just "Centro".
std::string textDescricaoAreaGeografica(const std::string& nome, const std::string& cidade)
{
    const std::string c = Trim(cidade);
    return Trim(nome) + (c.empty() ? std::string() : " ( Cid.:" + c + " )");
}

// The null test comes before the date is read, so a missing birth date is not turned into an age.
std::string textIdadeDependente(const TField& nascimento, TDateTime hoje)
{
    if (nascimento.IsNull())
        return {};
    return std::to_string(Idade(nascimento.AsDateTime(), hoje)) + " ano(s)";
}

// DateOf drops the time of day, so the limit is a whole day whatever the hour of the call. From 29
// February 2024 the 60 months lead to 28 February 2029.
TDateTime limiteValidadeCNH(TDateTime hoje)
{
    return IncMonth(DateOf(hoje), 60);
}
