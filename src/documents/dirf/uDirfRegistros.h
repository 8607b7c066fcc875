#pragma once
// The header records of the annual withholding statement: the declaration ("DIRF"), the responsible person ("RESPO")
// and one declarant, an individual ("DECPF") or a company ("DECPJ"). Each holds its values as given and formats them
// only in its getters; ToString renders the record's pipe-delimited line, every field followed by "|".
#include "DateTime.h"

#include <string>

// The year-bound values of the statement's layout. They come from the [DIRF] section of the connection file
// (anoReferencia, identificadorEstrutura) so that a new layout year needs no new build.
struct TConfiguracaoDirf
{
    std::string anoReferencia = "2026";
    std::string identificadorEstrutura = "F4Q51M4";
};
TConfiguracaoDirf lerConfiguracaoDirf();

// A date that is exactly -1 means "no date" and renders empty.
constexpr TDateTime DIRF_SEM_DATA{-1.0};

class TDirfRegInformacao
{
public:
    explicit TDirfRegInformacao(const TConfiguracaoDirf& configuracao = lerConfiguracaoDirf());

    void SetAnoCalendario(const std::string& v) { anoCalendario = v; }
    void SetNumeroRecibo(const std::string& v) { numeroRecibo = v; }
    void SetDeclaracaoRetificadora(bool v) { declaracaoRetificadora = v; }

    std::string GetIdentificadorRegistro() const { return identificadorRegistro; }
    std::string GetAnoReferencia() const { return anoReferencia; }
    std::string GetAnoCalendario() const { return anoCalendario; }
    std::string GetIndicadorRetificadora() const;
    std::string GetNumeroRecibo() const;
    std::string GetIdentificadorEstrutura() const { return identificadorEstrutura; }
    std::string ToString() const;

private:
    std::string anoReferencia;
    std::string anoCalendario;
    std::string identificadorRegistro = "DIRF";
    std::string numeroRecibo;
    std::string identificadorEstrutura;
    bool declaracaoRetificadora = false;
};

class TDirfRegResponsavel
{
public:
    void setCPF(const std::string& v) { cpf = v; }
    void setNome(const std::string& v) { nome = v; }
    void setDDD(const std::string& v) { ddd = v; }
    void setFone(const std::string& v) { fone = v; }
    void setRamal(const std::string& v) { ramal = v; }
    void setFax(const std::string& v) { fax = v; }
    void setEmail(const std::string& v) { email = v; }

    std::string getIdentificadorRegistro() const { return identificadorRegistro; }
    std::string getCPF() const;
    std::string getNome() const;
    // The name as the user typed it, accents kept, for the printed statement; the file's record takes getNome.
    std::string getNomeImpresso() const;
    std::string getDDD() const;
    std::string getFone() const;
    std::string getRamal() const;
    std::string getFax() const;
    std::string getEmail() const;
    std::string ToString() const;

private:
    std::string identificadorRegistro = "RESPO";
    std::string cpf, nome, ddd, fone, ramal, fax, email;
};

class TDirfRegDeclaracaoPF
{
public:
    void setCPF(const std::string& v) { cpf = v; }
    void setNome(const std::string& v) { nome = v; }
    void setTipoEvento(const std::string& v) { tipoEvento = v; }
    void setSituacaoEspolio(const std::string& v) { situacaoEspolio = v; }
    void setCPFInventariante(const std::string& v) { cpfInventariante = v; }
    void setNomeInventariante(const std::string& v) { nomeInventariante = v; }
    void setDataEvento(TDateTime v) { dataEvento = v; }
    void setDataObito(TDateTime v) { dataObito = v; }
    void setEncerramentoEspolio(bool v) { encerramentoEspolio = v; }
    void setTitularServicosNotariais(bool v) { titularServicosNotariais = v; }
    void setPlanoAssistenciaSaude(bool v) { planoAssistencia = v; }
    void setSocioOstensivo(bool v) { socioOstensivo = v; }
    void setDeclaranteFalecido(bool v) { declaranteFalecido = v; }

    std::string ToString() const;

private:
    std::string identificadorRegistro = "DECPF";
    std::string cpf, nome, tipoEvento;
    std::string pagouRendimentosExterior = "N";
    std::string situacaoEspolio, cpfInventariante, nomeInventariante;
    TDateTime dataEvento = DIRF_SEM_DATA;
    TDateTime dataObito{};
    bool encerramentoEspolio = false;
    bool titularServicosNotariais = false;
    bool planoAssistencia = false;
    bool socioOstensivo = false;
    bool declaranteFalecido = false;
};

class TDirfRegDeclaracaoPJ
{
public:
    void SetCNPJ(const std::string& v) { cnpj = v; }
    void SetNome(const std::string& v) { nome = v; }
    void SetNatureza(const std::string& v) { natureza = v; }
    void SetCPFResponsavelPeranteCNPJ(const std::string& v) { cpfResponsavelPeranteCnpj = v; }
    void SetPagamentosEntidadesImunesIsentas(const std::string& v) { fPagamentosEntidadesImunesIsentas = v; }
    void SetDeclaracaoExtincao(bool v) { extincao = v; }
    void SetIndicadorSocioOstensivo(bool v) { indicadorSocioOstensivo = v; }
    void SetPlanoAssistenciaSaude(bool v) { planoAssistencia = v; }
    void SetDataEvento(TDateTime v) { dataEvento = v; }

    std::string ToString() const;

private:
    std::string identificadorRegistro = "DECPJ";
    std::string cnpj, nome, natureza, cpfResponsavelPeranteCnpj;
    std::string indicadorDepositario = "N";
    std::string instituicaoAdministradoraInvestimento = "N";
    std::string pagouRendimentosExterior = "N";
    // Held for the layout but not part of the line.
    std::string pagouRendimentosCopa = "N";
    std::string pagouRendimentosOlimpiadas = "N";
    std::string fPagamentosEntidadesImunesIsentas = "N";
    bool extincao = false;
    bool indicadorSocioOstensivo = false;
    bool planoAssistencia = false;
    TDateTime dataEvento = DIRF_SEM_DATA;
};
