#pragma once
// The access levels and one login held by a session: the anonymous user, an employee, a manager or a candidate.
#include "DateTime.h"

#include <cstdint>
#include <string>

enum TNivelAcesso
{
    aAnonimo = 0,
    aCandidato = 1,
    aColaborador = 2,
    aGestor = 3,
    aAdmin = 4,
};

class TWebUser
{
public:
    TWebUser() = default;

    const std::string& getLogin() const { return login; }
    void setLogin(const std::string& v) { login = v; }
    const std::string& getNome() const { return nome; }
    void setNome(const std::string& v) { nome = v; }
    const std::string& getApelido() const { return apelido; }
    void setApelido(const std::string& v) { apelido = v; }
    const std::string& getNivel() const { return nivel; }
    void setNivel(const std::string& v) { nivel = v; }
    const std::string& getPath() const { return path; }
    void setPath(const std::string& v) { path = v; }
    const std::string& getEmail() const { return email; }
    void setEmail(const std::string& v) { email = v; }
    const std::string& getEmailProf() const { return emailProf; }
    void setEmailProf(const std::string& v) { emailProf = v; }
    const std::string& getSenha() const { return senha; }
    void setSenha(const std::string& v) { senha = v; }
    const std::string& getCpf() const { return fCpf; }
    void setCpf(const std::string& v) { fCpf = v; }
    int32_t getId() const { return id; }
    void setId(int32_t v) { id = v; }
    int32_t getIdPessoa() const { return idPessoa; }
    void setIdPessoa(int32_t v) { idPessoa = v; }
    int32_t GetIDEquipe() const { return fIDEquipe; }
    void SetIDEquipe(int32_t v) { fIDEquipe = v; }
    TDateTime getLastLogin() const { return fLastLogin; }
    void SetLastLogin(TDateTime v) { fLastLogin = v; }
    bool GetMudarSenha() const { return fMudarSenha; }
    void SetMudarSenha(bool v) { fMudarSenha = v; }
    const std::string& GetMensagemMudarSenha() const { return fMsgMudarSenha; }
    // Any message means the password must be changed; an empty one clears that.
    void SetMsgMudarSenha(const std::string& msgMudarSenha);
    bool isCandidatoInterno() const { return fCandidatoInterno; }
    void setCandidatoInterno(bool v) { fCandidatoInterno = v; }

    // "Maria Souza" for MARIA DE SOUZA SANTOS: the first name and the first later name longer than three letters,
    // shown by the page header.
    std::string getNomeSobrenome() const;

    // Values left by a page's paging links for the next render of a home page only: reading clears them.
    void setPagHomeGestor(int32_t v) { fPagHomeGestor = v; }
    int32_t getPagHomeGestor();
    void setPagHomeColaborador(int32_t v) { fPagHomeColaborador = v; }
    int32_t getPagHomeColaborador();

    std::string login;
    std::string nome;
    std::string apelido;
    std::string nivel;
    std::string path;
    std::string email;
    std::string emailProf;
    std::string senha;
    std::string fMsgMudarSenha;
    int32_t idPessoa = 0;
    int32_t id = 0;
    int32_t fIDEquipe = 0;
    bool fCandidatoInterno = false;
    bool fMudarSenha = false;
    TDateTime fLastLogin{0.0};
    int32_t fPagHomeGestor = 0;
    int32_t fPagHomeColaborador = 0;
    std::string fCpf;
};
