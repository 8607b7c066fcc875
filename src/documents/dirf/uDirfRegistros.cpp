#include "uDirfRegistros.h"

#include "Formatacao.h"
#include "Texto.h"
#include "Util.h"
#include "uConnection.h"
#include "uIniFile.h"

#include <initializer_list>

TConfiguracaoDirf lerConfiguracaoDirf()
{
    TConfiguracaoDirf c;
    const TIniFile ini(CONNECTION_FILE());
    c.anoReferencia = ini.ReadString("DIRF", "anoReferencia", c.anoReferencia);
    c.identificadorEstrutura = ini.ReadString("DIRF", "identificadorEstrutura", c.identificadorEstrutura);
    return c;
}

namespace
{
std::string linha(std::initializer_list<std::string> campos)
{
    std::string s;
    for (const auto& c : campos)
        s += c + "|";
    return s;
}

std::string flag(bool v)
{
    return v ? "S" : "N";
}

std::string cpf11(const std::string& cpf)
{
    return PadR(cpf, 11, " ");
}

// Names are normalised to the SEFIP standard and cut to the layout's length.
std::string nomeNormalizado(const std::string& nome, int tamanho)
{
    return Trim(PadR(strPadraoSefip(nome), tamanho, " "));
}

std::string dataOuVazio(TDateTime d)
{
    return d == DIRF_SEM_DATA ? std::string() : FormatDateTime("yyyymmdd", d);
}
} // namespace

TDirfRegInformacao::TDirfRegInformacao(const TConfiguracaoDirf& configuracao)
    : anoReferencia(configuracao.anoReferencia), identificadorEstrutura(configuracao.identificadorEstrutura)
{
}

std::string TDirfRegInformacao::GetIndicadorRetificadora() const
{
    return flag(declaracaoRetificadora);
}

std::string TDirfRegInformacao::GetNumeroRecibo() const
{
    return Trim(numeroRecibo).empty() ? std::string() : PadR(numeroRecibo, 12, " ");
}

std::string TDirfRegInformacao::ToString() const
{
    return linha({GetIdentificadorRegistro(), GetAnoReferencia(), GetAnoCalendario(), GetIndicadorRetificadora(),
                  GetNumeroRecibo(), GetIdentificadorEstrutura()});
}

std::string TDirfRegResponsavel::getCPF() const
{
    return cpf11(cpf);
}

std::string TDirfRegResponsavel::getNome() const
{
    return nomeNormalizado(nome, 60);
}

std::string TDirfRegResponsavel::getNomeImpresso() const
{
    return Trim(nome);
}

std::string TDirfRegResponsavel::getDDD() const
{
    return PadL(ddd, 2, "0");
}

std::string TDirfRegResponsavel::getFone() const
{
    return Trim(fone);
}

std::string TDirfRegResponsavel::getRamal() const
{
    return Trim(ramal);
}

std::string TDirfRegResponsavel::getFax() const
{
    return Trim(fax);
}

std::string TDirfRegResponsavel::getEmail() const
{
    const std::string e = Trim(email);
    return e.empty() ? e : Trim(Copy(e, 1, 50));
}

std::string TDirfRegResponsavel::ToString() const
{
    return linha(
        {getIdentificadorRegistro(), getCPF(), getNome(), getDDD(), getFone(), getRamal(), getFax(), getEmail()});
}

std::string TDirfRegDeclaracaoPF::ToString() const
{
    const std::string obito = static_cast<int64_t>(dataObito.value()) > 0 ? FormatDateTime("yyyymmdd", dataObito) : "";
    return linha({identificadorRegistro, cpf11(cpf), nomeNormalizado(nome, 60), pagouRendimentosExterior,
                  flag(titularServicosNotariais), flag(planoAssistencia), flag(socioOstensivo),
                  flag(encerramentoEspolio), dataOuVazio(dataEvento), tipoEvento, flag(declaranteFalecido), obito,
                  situacaoEspolio, Trim(cpfInventariante), Trim(strPadraoSefip(nomeInventariante))});
}

std::string TDirfRegDeclaracaoPJ::ToString() const
{
    return linha({identificadorRegistro, cnpj, nomeNormalizado(nome, 150), natureza, cpf11(cpfResponsavelPeranteCnpj),
                  flag(indicadorSocioOstensivo), indicadorDepositario, instituicaoAdministradoraInvestimento,
                  pagouRendimentosExterior, flag(planoAssistencia), pagouRendimentosOlimpiadas,
                  fPagamentosEntidadesImunesIsentas, flag(extincao), dataOuVazio(dataEvento)});
}
