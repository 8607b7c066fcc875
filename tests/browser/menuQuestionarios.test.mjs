// The employee menu's "Questionários" group on the demo company, as the printed employee reads it: "Pesquisa de clima"
// shows how many climate surveys he still has to answer, counted as HR counts them, and the group the sum of that and
// the evaluations' count; once he answers the anonymous survey (held by the portal until others answer) the next page
// counts one survey less.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComPerfil } from './support/sessao.mjs';
import { responderQuestionario } from './support/questionario.mjs';

const PERFIL = 'Colaborador (equipe Produção)';

describe('contagens do grupo Questionários no menu do colaborador', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) => ambiente.sql(comando);
    const pessoa = () => sql(`select id from pessoas where cpf = '${ambiente.login(PERFIL).login}' and inativo = '0'`);

    // By hand: the surveys in progress, not past their deadline, with a row of his not answered yet or rows for
    // nobody in particular; the evaluation pairs he still has to answer.
    const pesquisasAbertas = () => Number(sql('select count(*) from (select pq.id from pesquisas pq left join ' +
        'pesq_clima_matriz_pessoas m on m.idPesquisa = pq.id left join pesq_clima_anon an on an.idPesquisa = pq.id ' +
        `where (m.idPessoaAvaliador = ${pessoa()} or m.idPessoaAvaliador is null) and (an.idPessoa = ${pessoa()} or ` +
        'an.idPessoa is null) and (an.statusResposta <= 2 or an.statusResposta is null) and (m.statusResposta <= 2 ' +
        "or m.statusResposta is null) and pq.status = 'I' and pq.dataLimite >= current_date group by pq.id) t"));
    const avaliacoesAbertas = () => Number(sql('select count(*) from avaliacao_matriz_pessoas m join ' +
        `avaliacoes_desempenho av on av.id = m.idAvaliacao where m.idPessoaAvaliador = ${pessoa()} and av.status = ` +
        "'I' and av.dataCarregamento is not null and m.statusResposta < 3 and av.dataLimite >= current_date"));

    // The numbers the menu shows beside "Pesquisa de clima" and beside the group "Questionários" ('' for none).
    async function badges(page) {
        const numero = async (link) => {
            const badge = link.locator('.badge');
            return (await badge.count()) ? (await badge.textContent()).trim() : '';
        };
        const grupo = page.locator('a', { has: page.locator('.menu-item-parent', { hasText: 'Questionários' }) });
        return { pesquisas: await numero(page.locator('#LNKMENUPESQUISACLIMA')), grupo: await numero(grupo) };
    }

    test('a pesquisa de clima e o grupo mostram as pendências, e a pesquisa respondida sai da conta',
        { timeout: 300000 }, async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, PERFIL);
            const avaliacoes = avaliacoesAbertas();
            assert.equal(pesquisasAbertas(), 2, 'o colaborador tem a pesquisa nomeada e a anônima por responder');
            assert.deepEqual(await badges(page), { pesquisas: '2', grupo: String(avaliacoes + 2) });

            await aguardarResposta(page, () => page.locator('#LNKMENUPESQUISACLIMA').click());
            await page.locator('#CMBPESQUISAS').waitFor();
            const valor = await page.locator('#CMBPESQUISAS option', { hasText: 'Pesquisa anônima' })
                .getAttribute('value');
            await aguardarResposta(page, () => page.locator('#CMBPESQUISAS').selectOption(valor));
            await page.locator('#questCorpo').waitFor();
            await responderQuestionario(page, '');
            await aguardarResposta(page, () => page.locator('#LNKCONCLUIR').click());
            await page.locator('text=o questionário foi concluído com sucesso').waitFor();

            // The answers wait in the portal for others' (five to a batch): his row still says not answered, yet the
            // survey is done for him.
            assert.equal(sql('select a.statusResposta from pesq_clima_anon a join pesquisas pq on pq.id = ' +
                `a.idPesquisa where pq.anonima = 'A' and a.idPessoa = ${pessoa()}`), '1');
            await aguardarResposta(page, () => page.locator('#LNKMENUHOMECOLABORADOR').click());
            assert.deepEqual(await badges(page), { pesquisas: '1', grupo: String(avaliacoes + 1) });
            await fechar();
        });
});
