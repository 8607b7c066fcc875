// Evaluations and climate surveys in chromium on the demo company: the printed employee answers a peer and the list
// shows the pair answered with his result; the manager answers a member, sees the other evaluators' results and opens
// the result per question; the employee answers the named survey page by page and the anonymous one, which he finds
// concluded on return; both histories open a finished evaluation read-only. axe-core checks the answer page, the
// survey and both viewers.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComoGestor, entrarComPerfil, violacoes } from './support/sessao.mjs';
import { responderQuestionario } from './support/questionario.mjs';

describe('avaliações e pesquisas na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) => ambiente.sql(comando);
    const colaborador = () => ambiente.login('Colaborador (equipe Produção)');

    test('o colaborador avalia um colega e a lista mostra o par respondido com o resultado', { timeout: 300000 },
        async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
            const par = sql("select p.nome from avaliacao_matriz_pessoas m join pessoas p on p.id = m.idPessoaAvaliado " +
                "join pessoas e on e.id = m.idPessoaAvaliador join avaliacoes_desempenho a on a.id = m.idAvaliacao " +
                `where e.cpf = '${colaborador().login}' and a.status = 'I' and m.idPessoaAvaliado <> ` +
                "m.idPessoaAvaliador and m.gestorAvaliado = '0'");
            await aguardarResposta(page, () => page.locator('#LNKMENUAVALDESEMPENHO').click());
            await page.locator('#DBGAVALIACOES').waitFor();
            await page.locator('#DBGAVALIACOES a', { hasText: par }).first().click();
            await page.locator('#questCorpo').waitFor();
            assert.deepEqual(await violacoes(page), []);
            await responderQuestionario(page, '8,5');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('#DBGAVALIACOES').waitFor();
            const linha = page.locator('#DBGAVALIACOES tr', { hasText: par });
            const texto = await linha.innerText();
            assert.match(texto, /Respondido/);
            assert.match(texto, /\d+(,\d+)? - (Insuficiente|Regular|Bom|Excelente)/);
            await fechar();
        });

    test('o gestor vê o resultado dos outros avaliadores e o resultado por pergunta e avalia um membro',
        { timeout: 300000 }, async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await aguardarResposta(page, () => page.locator('#LNKMENUAVALDESEMPENHO').click());
            await page.locator('#DBGAVALIACOES').waitFor();
            await page.locator('#DBGAVALIACOES a', { hasText: colaborador().nome }).first().click();
            await page.locator('#GRDRESULTADOS').waitFor();
            const resultados = await page.locator('#GRDRESULTADOS').innerText();
            assert.match(resultados, /Respondido/);
            assert.match(resultados, /Respondido\t\d+(,\d+)? - Excelente/);
            await aguardarResposta(page, () => page.locator('#LNKDETALHESRESULTADO').click());
            await page.locator('#MODALRESULTADO #RESULTADOCORPO').waitFor();
            assert.match(await page.locator('#MODALRESULTADO').innerText(), /Resultado consolidado/);
            await aguardarResposta(page, () => page.locator('#BTNMODALRESULTADOCLOSE').click());
            await page.locator('#MODALRESULTADO').waitFor({ state: 'hidden' });
            // Answered on a fresh visit of the page: the pop-up's drawing stays on the page it was opened on.
            await aguardarResposta(page, () => page.locator('#LNKMENUAVALDESEMPENHO').click());
            await page.locator('#DBGAVALIACOES').waitFor();
            await page.locator('#DBGAVALIACOES a', { hasText: colaborador().nome }).first().click();
            await page.locator('#questCorpo').waitFor();
            await responderQuestionario(page, '9');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('#DBGAVALIACOES').waitFor();
            assert.match(await page.locator('#DBGAVALIACOES tr', { hasText: colaborador().nome }).first().innerText(),
                /Respondido\t\d+(,\d+)? - /);
            await fechar();
        });

    test('o colaborador responde a pesquisa nomeada página a página e a anônima, que depois encontra concluída',
        { timeout: 300000 }, async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
            const abrir = async (nome) => {
                await aguardarResposta(page, () => page.locator('#LNKMENUPESQUISACLIMA').click());
                await page.locator('#CMBPESQUISAS').waitFor();
                const valor = await page.locator('#CMBPESQUISAS option', { hasText: nome }).getAttribute('value');
                // A single survey listed comes chosen by the server already.
                const escolhida = page.locator('#CMBPESQUISAS option[selected]');
                if (!(await escolhida.count()) || (await escolhida.getAttribute('value')) !== valor)
                    await aguardarResposta(page, () => page.locator('#CMBPESQUISAS').selectOption(valor));
                await page.locator('#questCorpo').waitFor();
            };
            await abrir('Pesquisa de clima');
            assert.deepEqual(await violacoes(page), []);
            for (let pagina = 0; pagina < 2; pagina++) {
                await responderQuestionario(page, '');
                await aguardarResposta(page, () => page.locator('#LNKPROXIMO').click());
            }
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('text=o questionário foi concluído com sucesso').waitFor();

            await abrir('Pesquisa anônima');
            assert.match(await page.locator('#LNKCARGO, #LBLCARGO').first().innerText(), /\S/);
            await responderQuestionario(page, '');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('text=o questionário foi concluído com sucesso').waitFor();
            await abrir('Pesquisa anônima');
            await page.locator('text=o questionário foi concluído com sucesso').waitFor();
            assert.equal(await page.locator('#LNKCONCLUIR').count(), 0);
            await fechar();
        });

    test('os históricos abrem uma avaliação finalizada sem campos para responder', { timeout: 300000 }, async () => {
        const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
        await aguardarResposta(page, () => page.locator('#LNKMENUHISTORICOAVALIACAO').click());
        await page.locator('#DBGRESULTADOS a').first().click();
        await page.locator('#questCorpo').waitFor();
        assert.equal(await page.locator('#questCorpo input:not([disabled]), #questCorpo textarea:not([readonly])')
            .count(), 0);
        assert.deepEqual(await violacoes(page), []);
        await page.locator('#LNKVOLTAR').click();
        await page.locator('#DBGRESULTADOS').waitFor();
        await fechar();

        const gestor = await entrarComoGestor(ambiente);
        const g = gestor.page;
        await aguardarResposta(g, () => g.locator('#LNKMENUHISTRESULTAVALIACAO').click());
        await g.locator('#CMBPESSOAS').waitFor();
        const valor = await g.locator('#CMBPESSOAS option', { hasText: colaborador().nome }).getAttribute('value');
        assert.ok(valor, 'o colaborador não está na lista do gestor');
        await aguardarResposta(g, () => g.locator('#CMBPESSOAS').selectOption(valor));
        await g.locator('#DBGRESULTADOS a').first().click();
        await g.locator('#questCorpo').waitFor();
        assert.deepEqual(await violacoes(g), []);
        await gestor.fechar();
    });
});
