// Questionnaires a person can read, on the demo company: the employee answers the named climate survey and an
// evaluation to the end, and the manager answers a member's evaluation and opens the result per question in its
// window. On every questionnaire page, on a desktop window (1366 px) and on a phone (375 px), each question's text is
// visible with a contrast of at least 4.5:1 against what is painted behind it, computed in the page from the colours
// the browser applies, and each answer control lies inside its panel (support/questionario.mjs).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComoGestor, entrarComPerfil } from './support/sessao.mjs';
import { problemasNasLarguras, responderQuestionario } from './support/questionario.mjs';

describe('perguntas legíveis e respostas dentro do painel', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const colaborador = () => ambiente.login('Colaborador (equipe Produção)');

    // Checks the page drawn, answers it and goes on while there is a next page; answers how many pages it checked.
    async function lerEResponder(page, nota, rotulo) {
        let pagina = 1;
        for (;;) {
            assert.deepEqual(await problemasNasLarguras(page), [], `${rotulo}, página ${pagina}`);
            await responderQuestionario(page, nota);
            if (!(await page.locator('#LNKPROXIMO').count())) return pagina;
            await aguardarResposta(page, () => page.locator('#LNKPROXIMO').click());
            pagina++;
        }
    }

    test('o colaborador lê e responde a pesquisa de clima e uma avaliação até o fim', { timeout: 900000 },
        async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
            await aguardarResposta(page, () => page.locator('#LNKMENUPESQUISACLIMA').click());
            await page.locator('#CMBPESQUISAS').waitFor();
            const valor = await page.locator('#CMBPESQUISAS option', { hasText: 'Pesquisa de clima' })
                .getAttribute('value');
            const escolhida = page.locator('#CMBPESQUISAS option[selected]');
            if (!(await escolhida.count()) || (await escolhida.getAttribute('value')) !== valor)
                await aguardarResposta(page, () => page.locator('#CMBPESQUISAS').selectOption(valor));
            await page.locator('#questCorpo').waitFor();
            assert.ok(await lerEResponder(page, '', 'pesquisa') > 1, 'a pesquisa nomeada tem uma página por categoria');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('text=o questionário foi concluído com sucesso').waitFor();

            // A peer the employee evaluates in the open evaluation.
            const par = ambiente.sql("select p.nome from avaliacao_matriz_pessoas m join pessoas p on " +
                "p.id = m.idPessoaAvaliado join pessoas e on e.id = m.idPessoaAvaliador join avaliacoes_desempenho a " +
                `on a.id = m.idAvaliacao where e.cpf = '${colaborador().login}' and a.status = 'I' and ` +
                "m.idPessoaAvaliado <> m.idPessoaAvaliador and m.gestorAvaliado = '0'");
            await aguardarResposta(page, () => page.locator('#LNKMENUAVALDESEMPENHO').click());
            await page.locator('#DBGAVALIACOES').waitFor();
            await page.locator('#DBGAVALIACOES a', { hasText: par }).first().click();
            await page.locator('#questCorpo').waitFor();
            await lerEResponder(page, '8,5', 'avaliação');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('#DBGAVALIACOES').waitFor();
            await fechar();
        });

    test('o gestor lê a avaliação de um membro e o resultado por pergunta na janela', { timeout: 300000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await aguardarResposta(page, () => page.locator('#LNKMENUAVALDESEMPENHO').click());
            await page.locator('#DBGAVALIACOES').waitFor();
            await page.locator('#DBGAVALIACOES a', { hasText: colaborador().nome }).first().click();
            await page.locator('#questCorpo').waitFor();
            assert.deepEqual(await problemasNasLarguras(page), [], 'avaliação do membro');
            await aguardarResposta(page, () => page.locator('#LNKDETALHESRESULTADO').click());
            await page.locator('#MODALRESULTADO #RESULTADOCORPO').waitFor();
            assert.deepEqual(await problemasNasLarguras(page, '#RESULTADOCORPO'), [], 'resultado por pergunta');
            await aguardarResposta(page, () => page.locator('#BTNMODALRESULTADOCLOSE').click());
            await page.locator('#MODALRESULTADO').waitFor({ state: 'hidden' });
            await lerEResponder(page, '9', 'avaliação do membro');
            await page.locator('#LNKCONCLUIR').click();
            await page.locator('#DBGAVALIACOES').waitFor();
            await fechar();
        });
});
