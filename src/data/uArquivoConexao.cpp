#include "uArquivoConexao.h"

#include "Texto.h"
#include "uConnection.h"
#include "uEncrypt.h"

#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

void gravarArquivoPrivado(const std::filesystem::path& arquivo, const std::string& conteudo)
{
    if (arquivo.has_parent_path())
        std::filesystem::create_directories(arquivo.parent_path());
    // Created private, not narrowed afterwards: no moment in which another user could open it.
    const mode_t anterior = umask(077);
    std::ofstream saida(arquivo, std::ios::trunc);
    umask(anterior);
    saida << conteudo;
    saida.close();
    if (!saida)
        throw std::runtime_error("Não foi possível gravar " + arquivo.string() + ".");
    std::filesystem::permissions(arquivo, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

void gravarArquivoConexao(const std::filesystem::path& arquivo, const TParametrosConexao& p)
{
    const std::string senha = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(p.senha), getChaveCripto()));
    gravarArquivoPrivado(arquivo, "[" + p.database + "]\nservidor=" + p.servidor + "\nporta=" + p.porta +
                                      "\nusuario=" + p.usuario + "\nsenha=" + senha + "\nschema=" + p.esquema +
                                      "\nbanco=" + PROVEDOR_CONECTAVEL + "\ndebug=\n");
}
