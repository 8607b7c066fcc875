#pragma once
// The issued-document log: one row per person, document kind and key, with the time of the latest issue and an
// optional electronic signature. Employee pages write it after each successful print; the time-clock mirror reads
// its "ESPPTO" rows for the signature.
#include <string>

class TADOConnection;

enum TTuvexLogReciboTipo
{
    lrPagamento,
    lrFerias,
    lrProLabore, // stored as a payslip: both share the "RECPAG" row
    lrRendimentos,
    lrEspelhoPonto,
};

class TTuvexLogRecibo
{
public:
    TTuvexLogRecibo() = delete;

    static std::string getTipo(TTuvexLogReciboTipo tipo);
    // Raises "Tipo de documento inválido (...)" for a text that names no kind (exact case).
    static TTuvexLogReciboTipo getTipo(const std::string& tipo);

    // Inserts the row, or moves the issue time of the existing one forward leaving its signature alone.
    static void registrar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave, TADOConnection& conexao);
    static void registrar(TTuvexLogReciboTipo tipo, int idPessoa, int chave, TADOConnection& conexao);
    // On a pooled connection.
    static void registrar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave);
    static void registrar(TTuvexLogReciboTipo tipo, int idPessoa, int chave);

    // Signs the row; true when a row was signed. A signed time-clock mirror locks its period row even when the log has
    // no row for it.
    static bool assinar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave, int idPessoaAss,
                        const std::string& ip, TADOConnection& conexao);
    static bool assinar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave, int idPessoaAss,
                        const std::string& ip);
};
