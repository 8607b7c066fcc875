// The demo's candidate, logged in from an address of his own, sends a photo on his résumé's personal data and goes on
// to the next step, which stores it: the photo he sent is the one stored. `ritmo` (bytes a second), when given, is how
// fast his link sends it.
import assert from 'node:assert/strict';
import { png } from '../../browser/support/arquivos.mjs';
import { loginDoPerfil, loginsImpressos, sqlDaEmpresa } from '../../browser/support/servidor.mjs';
import { navegador } from './rede.mjs';

export async function fotoDoCandidato(servidor, empresa, origem, { tamanho = 0, ritmo = 0 } = {}) {
    const { login, senha } = loginDoPerfil(loginsImpressos(empresa), 'Candidato');
    const candidato = navegador(servidor.url, origem);
    await candidato.pedir(null, '/cand/');
    const home = await candidato.pedir({ qx_control: 'LNKLOGIN', TXTUSUARIOCANDIDATO: login, TXTSENHACANDIDATO: senha });
    if (!/Processos seletivos abertos/.test(home.body.toString())) await candidato.pedir(null, '/cand/');
    const aberta = await candidato.pedir(null, '/teste/abrir/TwebCadastroCandidatoDadosPessoais');
    assert.equal(aberta.body.toString(), 'aberta');
    await candidato.pedir();
    const foto = png(120, 150, [0, 160, 60], { tamanho });
    const envio = await candidato.enviar({ qx_control: 'ABRIRARQUIVOLNKAUX' }, 'ABRIRARQUIVO', 'foto.png', foto, ritmo);
    assert.equal(envio.status, 200, envio.body.toString().slice(0, 300));
    assert.doesNotMatch(envio.body.toString(), /qx\.mensagem\(/, 'o envio da foto foi recusado');
    const proximo = await candidato.pedir({ qx_control: 'LNKCONTINUAR' });
    assert.match(proximo.body.toString(), /id="TXTLOGRADOURO"/, 'o passo de dados pessoais não gravou');
    // Stored as a 24-bit bitmap, bottom-up rows of blue-green-red: its first pixel is the photo's green.
    assert.equal(
        sqlDaEmpresa(empresa, 'select get_byte(foto, 54) < 100 and get_byte(foto, 55) > 120 and get_byte(foto, 56) < 100 ' +
            `from cand_fotos where idCandidato = (select id from candidatos where cpf = '${login}')`),
        't',
    );
}
