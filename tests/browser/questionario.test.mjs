// The questionnaire engine in chromium, on the test build's questionnaire page over a small questionnaire of every
// kind of question written into an empty schema: paging by category, the typed grades and values as the browser keeps
// them, the grade's concept on leaving the box, the running result after an objective choice, the required-answer
// alerts, "Voltar" and "Cancelar" keeping what was stored, and "Concluir" ending on the thank-you message with the
// answers in the database. axe-core checks the drawn pages.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, novaNavegacao, violacoes } from './support/sessao.mjs';

// Evaluator 10 answers about person 20: "Comportamento" (11: required grade of weight 2 with concepts; 12: required
// objective question that grades), "Entregas" (21: required multiple choice; 22: optional value) and "Comentários"
// (31: required open answer); the required grade adds the result page.
const QUESTIONARIO = `
insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values (10, '10', 'ANA AVALIADORA', 'F', '0'),
    (20, '20', 'BRUNO AVALIADO', 'F', '0');
insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', 'A', '0');
insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');
insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome, descricao) values
    ('C1', 0, 4.99, 'Ruim', 'Abaixo do esperado'), ('C1', 5, 7.99, 'Bom', null),
    ('C1', 8, 10, 'Ótimo', 'Acima do esperado');
insert into avaliacoes_desempenho (id, nome, tipoAvaliacao, codQuestionario, status, dataLimite, dataCarregamento,
    tipoCalculoIndividual, tipoCalculoMedia, codTabelaConceitoIndividual, codtabelaConceito, gestorExibirNotasMedia)
    values (1, 'Avaliação de teste', '3', 'Q01', 'I', '2099-12-31', '2024-03-01', 'P', 'P', 'C1', 'C1', '1');
insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, pesoAvaliador,
    statusResposta, gestorAvaliador, gestorAvaliado, registroUsuario) values (100, 1, 10, 20, 1, 1, '0', '0', '0');
insert into aval_categorias (id, idAvaliacao, nome, ordem) values (1, 1, 'Comportamento', 1), (2, 1, 'Entregas', 2),
    (3, 1, 'Comentários', 3);
insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, codConceito,
    vinculoMetasInd, gerarNota) values
    (11, 1, 'Colabora com a equipe?', 'N', 1, '1', 2, 'C1', '0', '0'),
    (12, 1, 'Cumpre os acordos?', 'O', 2, '1', 1, null, '0', '1'),
    (21, 2, 'O que entrega bem?', 'M', 1, '1', 1, null, '0', '0'),
    (22, 2, 'Quantas entregas no mês?', 'V', 2, '0', 1, null, '0', '0'),
    (31, 3, 'Comentários gerais', 'A', 1, '1', 1, null, '0', '0');
insert into aval_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) values
    (121, 12, 'Sempre', 1, 1, 10), (122, 12, 'Nunca', 1, 2, 0),
    (211, 21, 'Prazo', 1, 1, null), (212, 21, 'Qualidade', 1, 2, null), (213, 21, 'Custo', 1, 3, null);
`;

describe('o motor de questionários numa página de teste', () => {
    const ambiente = empresaDemoDoBloco('TPaginaTesteUm', { demo: false, preparar: (a) => a.sql(QUESTIONARIO) });
    const sql = (comando) => ambiente.sql(comando);
    // The stored answers, "question:option|value|open" in question and option order, and the pair's status.
    const respostas = () => sql("select string_agg(idPergunta || ':' || coalesce(idOpcMultipla::text, " +
        "idOpcObjetiva::text, '') || '|' || coalesce(valor::text, '') || '|' || coalesce(aberta, ''), ' ' " +
        'order by idPergunta, idOpcMultipla) from aval_respostas where idMatriz = 100');
    const status = () => sql('select statusResposta from avaliacao_matriz_pessoas where id = 100');

    test('página a página, com as críticas do navegador e do servidor, até o agradecimento', { timeout: 300000 },
        async () => {
            const { page, alertas, fechar } = await novaNavegacao(ambiente);
            const corpo = page.locator('#questCorpo');
            const opcao = (nome) => corpo.locator('label', { hasText: nome });
            const clicar = (id) => aguardarResposta(page, () => page.locator(id).click());
            const paginacao = () => page.locator('#LBLPAGINACAO').innerText();
            const abrir = async () => {
                await page.goto(ambiente.servidor.url + '/teste/questionario');
                await corpo.waitFor();
            };

            await abrir();
            assert.equal(await paginacao(), 'Página 1 de 4');
            assert.deepEqual(await violacoes(page), []);

            // Nothing answered: the first required question is named, and nothing is stored.
            await clicar('#LNKPROXIMO');
            assert.deepEqual(alertas.splice(0), ['A pergunta de número 1 deve ser respondida']);
            assert.equal(await paginacao(), 'Página 1 de 4');

            // The grade box drops a letter as it is typed and keeps every digit: a grade over 10 stays as typed,
            // marked invalid, never cut to another number. Leaving the box shows the concept.
            const nota = page.locator('#CTRL11');
            await nota.pressSequentially('a15');
            assert.equal(await nota.inputValue(), '15');
            assert.equal(await nota.getAttribute('aria-invalid'), 'true');
            await nota.fill('8,5');
            await aguardarResposta(page, () => nota.press('Tab'));
            assert.equal(await page.locator('#LBLCONCEITOCTRL11').innerText(), 'Ótimo - Acima do esperado');

            await clicar('#LNKPROXIMO');
            assert.deepEqual(alertas.splice(0), ['A pergunta de número 2 deve ser respondida']);
            // Each objective choice enters the running result: (8,5 × 2 + 0) / 3, then (8,5 × 2 + 10) / 3.
            await aguardarResposta(page, () => opcao('Nunca').click());
            assert.equal(await page.locator('#LBLRESULTADOPARCIAL').innerText(), 'Resultado parcial: 5,67');
            await aguardarResposta(page, () => opcao('Sempre').click());
            assert.equal(await page.locator('#LBLRESULTADOPARCIAL').innerText(), 'Resultado parcial: 9');

            await clicar('#LNKPROXIMO');
            assert.equal(await paginacao(), 'Página 2 de 4');
            assert.equal(status(), '2');
            assert.equal(respostas(), '11:|8.50| 12:121||');
            assert.deepEqual(await violacoes(page), []);
            // A value keeps digits, commas, dots and signs as typed; one the save cannot keep is refused naming the
            // question. The multiple choice is required.
            const valor = page.locator('#CTRL22');
            await valor.pressSequentially('1.234,5x');
            assert.equal(await valor.inputValue(), '1.234,5');
            await clicar('#LNKPROXIMO');
            assert.deepEqual(alertas.splice(0), ['A pergunta de número 2 aceita somente um número maior ou igual a zero, ' +
                'com até duas casas após a vírgula (ex.: 1234,56).']);
            assert.equal(await paginacao(), 'Página 2 de 4');
            await valor.fill('1234,5');
            await clicar('#LNKPROXIMO');
            assert.deepEqual(alertas.splice(0), ['A pergunta de número 1 deve ser respondida']);
            await opcao('Qualidade').click();
            await clicar('#LNKPROXIMO');
            assert.equal(await paginacao(), 'Página 3 de 4');

            // "Voltar" stores the page it leaves, unchecked (the open answer empty), and shows the page before as
            // stored.
            await clicar('#LNKVOLTARPAGINA');
            assert.equal(await paginacao(), 'Página 2 de 4');
            assert.equal(await opcao('Qualidade').locator('input').isChecked(), true);
            assert.equal(await valor.inputValue(), '1234,5');
            await clicar('#LNKPROXIMO');

            // "Cancelar" asks first (the message is answered "Sim") and leaves what was stored: the draft typed on
            // the page is not.
            await page.locator('#CTRL31').fill('Rascunho que não fica');
            await clicar('#LNKCANCELAR');
            assert.deepEqual(alertas.splice(0),
                ['Deseja realmente cancelar? Todas as respostas desta página serão perdidas.']);
            await page.locator('#LBLDOIS').waitFor();
            assert.equal(respostas(), '11:|8.50| 12:121|| 21:212|| 22:|1234.50| 31:||');
            assert.equal(status(), '2');

            // Back on the questionnaire, the stored answers are in place; the open answer completes it.
            await abrir();
            assert.equal(await nota.inputValue(), '8,5');
            assert.equal(await opcao('Sempre').locator('input').isChecked(), true);
            await clicar('#LNKPROXIMO');
            await clicar('#LNKPROXIMO');
            assert.equal(await page.locator('#CTRL31').inputValue(), '');
            await clicar('#LNKPROXIMO');
            assert.deepEqual(alertas.splice(0), ['A pergunta de número 1 deve ser respondida']);
            await page.locator('#CTRL31').fill('Entrega no prazo');
            await clicar('#LNKPROXIMO');
            assert.equal(await paginacao(), 'Página 4 de 4');
            assert.match(await page.locator('#LBLRESULTADO').innerText(), /Resultado: 9$/);
            await clicar('#LNKCONCLUIR');
            await page.getByText('Obrigado pela sua cooperação, o questionário foi concluído com sucesso!').waitFor();
            assert.deepEqual(alertas, []);
            assert.equal(status(), '3');
            assert.equal(respostas(), '11:|8.50| 12:121|| 21:212|| 22:|1234.50| 31:||Entrega no prazo');
            await fechar();
        });
});
