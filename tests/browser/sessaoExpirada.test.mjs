// A page left past the session's idle time (a laptop asleep), then a click, in chromium on the demo company with a
// short idle time: the person reads that his session expired and what to do, and once logged in again as the same
// candidate, the text he had typed on the page is back in its field when he opens that page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComoCandidato } from './support/sessao.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

// Long enough for a busy machine to go from one request of the login to the next.
const OCIOSIDADE_MS = 8000;

const titulo = (page, nome) => page.getByRole('heading', { name: nome, exact: true });

async function abrirPerfil(page, url) {
    await page.goto(url + '/cand/curriculo/');
    await titulo(page, 'Dados pessoais').waitFor();
    const perfil = page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Perfil/Apresentação' });
    await aguardarResposta(page, () => perfil.click());
    await titulo(page, 'Perfil/Apresentação').waitFor();
    return page.locator('#TXTDESCPERFIL');
}

describe('sessão expirada', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex', { env: { QX_TESTE_TIMEOUT_MS: String(OCIOSIDADE_MS) } });

    test('um clique depois do tempo ocioso diz que a sessão expirou, e o texto digitado volta após entrar de novo',
        { timeout: 180000 }, async () => {
            const { page, fechar } = await entrarComoCandidato(ambiente);
            const url = ambiente.servidor.url;
            const descricao = await abrirPerfil(page, url);
            const digitado = (await descricao.inputValue()) + ' Gosto de trabalhar em equipe e de aprender.';
            await descricao.fill(digitado);

            // Nothing reaches the server until the session has ended for its idle time.
            await ambiente.servidor.esperarNoLog(/sessão \d+ encerrada por inatividade/);

            await page.locator('#LNKCONTINUAR').click();
            assert.equal(await aguardarMensagemCom(page, /Sua sessão expirou/),
                'Sua sessão expirou. Entre novamente para continuar.');
            await page.getByText('Portal do Candidato').waitFor();

            // Logged in again as the same candidate, he finds the text where he typed it.
            const { login, senha } = ambiente.login('Candidato');
            await page.getByText('Portal do Candidato').click();
            await page.getByPlaceholder('Digite o CPF').fill(login);
            await page.getByPlaceholder('Digite sua senha').fill(senha);
            await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
            await page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
            const deNovo = await abrirPerfil(page, url);
            await page.waitForFunction(() => document.readyState === 'complete');
            assert.equal(await deNovo.inputValue(), digitado);
            await fechar();
        });
});
