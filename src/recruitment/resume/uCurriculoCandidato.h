#pragma once
// What the résumé wizard reads and writes besides the candidate's own row: the new row of a registration (written
// once per CPF), the photo and the attached résumé (one row each per candidate, written whole), and whether the
// attributes step is offered and under which title. Every value is bound; the candidate is the session's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TADOQuery;
class TExADOQuery;

// Posts the new candidate row being inserted in `candidato`, unless a candidate with its CPF exists: the check and the
// insert run in one transaction that holds a lock on the CPF, so two sessions registering the same CPF at once write
// one row. False (nothing written, the row still being inserted) when the CPF is taken.
bool inserirCandidatoNovo(TADOQuery& candidato);

// The candidate's row of `candidatos` for the wizard (every column), open; none when idCandidato is 0 or less.
std::unique_ptr<TExADOQuery> abrirCandidatoCadastro(int32_t idCandidato);
// The candidate's photo row of `cand_fotos` (idcandidato, foto), open.
std::unique_ptr<TExADOQuery> abrirFotoCandidato(int32_t idCandidato);
// The candidate's attached résumé row of `cand_curriculo` (idCandidato, nomeArquivo, curriculo), open.
std::unique_ptr<TExADOQuery> abrirCurriculoAnexo(int32_t idCandidato);

// Replaces the candidate's photo (none: deletes it).
void gravarFotoCandidato(int32_t idCandidato, const std::optional<std::string>& foto);
// The photo row of a person (`pessoas_fotos`: idPessoa, foto), open; and its replacement (none: deletes it), inside
// the caller's transaction when one is open on the request's connection.
std::unique_ptr<TExADOQuery> abrirFotoPessoa(int32_t idPessoa);
void gravarFotoPessoa(int32_t idPessoa, const std::optional<std::string>& foto);
// Replaces the candidate's attached résumé (none: deletes it).
struct TArquivoAnexo
{
    std::string nome;
    std::string bytes;
};
void gravarCurriculoAnexo(int32_t idCandidato, const std::optional<TArquivoAnexo>& anexo);

// The attributes step's title: sel_configuracoes' nomeAtributosEspeciais, else "Outros atributos"; empty when
// sel_tabela_atributos has no row (the step is not offered).
std::string tituloPassoAtributos();
// The installation's title of the attributes (sel_configuracoes' first row; empty when none).
std::string nomeAtributosEspeciais();

// The bytes of a file as a text; nullopt when it cannot be read.
std::optional<std::string> lerArquivo(const std::string& caminho);
