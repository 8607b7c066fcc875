// The semester charts of vacation and recess plans in chromium on the demo company, with the demo manager logged in
// through the employee login: the current semester shows a member's plan, taken vacations and locked closed months;
// a free month of a member opens the plan entry with its dates suggested; a save whose notice comes too late asks,
// the confirmation saves and the chart shows the plan; opening it again deletes it; the days sold are saved as typed,
// also with "Salvar" pressed straight from their box. The same road for the intern's
// recess, whose payroll month moves a new plan's start. axe-core checks both charts and both entries.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComoGestor, violacoes } from './support/sessao.mjs';
import { aguardarMensagemQue, mensagensDoContexto } from './support/vigia.mjs';

const DATA = /^\d{2}\/\d{2}\/\d{4}$/;

function lerData(texto) {
    const [d, m, a] = texto.split('/').map(Number);
    return new Date(Date.UTC(a, m - 1, d));
}

// A member of the demo manager's teams of that kind: the newest active one.
function membro(ambiente, tipo) {
    const gestor = ambiente.login('Gestor (2 equipes)').login;
    return ambiente.sql(`select ev.id from equipes_v ev join pessoas p on p.id = ev.id where ev.idGestor = ` +
        `(select id from pessoas where cpf = '${gestor}') and ev.id <> ev.idGestor and p.tipoPessoa = '${tipo}' ` +
        `and p.inativo <> '1' order by ev.id desc limit 1`);
}

describe('planejamento de férias e recesso na empresa de demonstração', () => {
    // A plan of this month for a member, so that the current semester shows one whatever the demo plans.
    const ambiente = empresaDemoDoBloco('TWebIndex', {
        preparar(a) {
            const id = membro(a, 'F');
            a.sql(`insert into ferias_planejamento (idPessoa, mes, ano, dataInicioGozo, numDiasGozo, status, ` +
                `dataInicioAquisicao, dataFimAquisicao, adiantamento13, abonoPecuniario) select ${id}, ` +
                `extract(month from current_date), extract(year from current_date), ` +
                `date_trunc('month', current_date)::date + 4, 10, 'A', date_trunc('month', current_date)::date - ` +
                `interval '2 years', date_trunc('month', current_date)::date - interval '1 year' - interval '1 day', ` +
                `'0', '0' where not exists (select 1 from ferias_planejamento where idPessoa = ${id} and mes = ` +
                `extract(month from current_date) and ano = extract(year from current_date))`);
        },
    });
    const sql = (comando) => ambiente.sql(comando);

    // The chart from its entry of the manager's menu (named after its access point).
    async function abrirGrafico(page, ponto) {
        await page.locator(`#LNKMENU${ponto}`).click();
        await page.locator('#LNKPROCESSAR').waitFor();
    }

    async function processar(page) {
        await aguardarResposta(page, () => page.locator('#LNKPROCESSAR').click());
        await page.locator('#GRDPLANEJAMENTO').waitFor();
    }

    // The id of the person's cell of a month in the chart shown when it holds a link, or null.
    async function celulaDoMes(page, id, mes) {
        return page.evaluate(([id, mes]) => {
            const nomes = ['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto', 'setembro',
                'outubro', 'novembro', 'dezembro'];
            const linhas = [...document.querySelectorAll('#GRDPLANEJAMENTO tr')];
            const titulos = [...linhas[0].children].map((td) => td.textContent.trim().toLowerCase());
            const tr = linhas.slice(1).find((l) => l.children[0].textContent.trim() === id);
            let coluna = 0;
            for (const td of tr ? tr.children : []) {
                if (nomes.findIndex((n) => titulos[coluna].startsWith(n)) + 1 === mes)
                    return td.querySelector('a.btn-detalhes') ? td.id : null;
                coluna += td.colSpan || 1;
            }
            return null;
        }, [id, mes]);
    }

    // The first row, in semesters from the current one on, with at least `minimo` free months (a "+" icon): its first
    // free cell's id, the person's id and the months of its free cells.
    async function celulasLivres(page, minimo) {
        const semestres = await page.locator('#CMBANO option').count();
        const atual = Number(await page.locator('#CMBANO').inputValue());
        for (let s = atual; s < semestres; s++) {
            if (s !== atual) {
                await page.locator('#CMBANO').selectOption(String(s));
                await processar(page);
            }
            const achada = await page.evaluate((minimo) => {
                const nomes = ['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto',
                    'setembro', 'outubro', 'novembro', 'dezembro'];
                const linhas = [...document.querySelectorAll('#GRDPLANEJAMENTO tr')];
                const titulos = [...linhas[0].children].map((td) => td.textContent.trim().toLowerCase());
                for (const tr of linhas.slice(1)) {
                    const livres = [];
                    let coluna = 0;
                    for (const td of tr.children) {
                        const link = td.querySelector('a.btn-detalhes');
                        if (link && link.querySelector('.fa-plus'))
                            livres.push({ td: td.id, mes: nomes.findIndex((n) => titulos[coluna].startsWith(n)) + 1 });
                        coluna += td.colSpan || 1;
                    }
                    if (livres.length >= minimo)
                        return { ...livres[0], id: tr.children[0].textContent.trim(), meses: livres.map((l) => l.mes) };
                }
                return null;
            }, minimo);
            if (achada) return achada;
        }
        assert.fail(`nenhuma linha com ${minimo} meses livres nos semestres a partir do atual`);
    }

    // Opens the entry of the cell and answers its suggested start, notice and return.
    async function abrirEntrada(page, celula) {
        await aguardarResposta(page, () => page.locator(`#${celula} a.btn-detalhes`).click());
        await page.locator('#TXTINICIOGOZO').waitFor();
        return {
            inicio: await page.locator('#TXTINICIOGOZO').inputValue(),
            retorno: await page.locator('#TXTDATARETORNO').inputValue(),
        };
    }

    // Saves the plan (with "Salvar" clicked, or as `clicar` presses it): the portal asks about its warnings, the watch
    // confirms, and the page goes back to the chart; answers the questions asked. An error the save answers instead
    // fails the test.
    async function salvar(page, clicar = () => aguardarResposta(page, () => page.locator('#LNKSALVAR').click())) {
        const mensagens = mensagensDoContexto(page.context()).completas;
        const antes = mensagens.length;
        await clicar();
        // Back on the chart, or refused: whichever comes first.
        const erro = await Promise.race([
            page.locator('#LNKPROCESSAR').waitFor().then(() => null, () => null),
            aguardarMensagemQue(page, (m) => m.titulo === 'Erro' || m.titulo === 'Atenção', antes),
        ]);
        if (erro) assert.fail(`${erro.titulo}: ${erro.texto}`);
        await page.locator('#GRDPLANEJAMENTO').waitFor();
        return mensagens.slice(antes).map((m) => m.texto);
    }

    async function excluir(page, celula) {
        await aguardarResposta(page, () => page.locator(`#${celula} a.btn-detalhes`).click());
        await page.locator('#LNKEXCLUIR').waitFor();
        await aguardarResposta(page, () => page.locator('#LNKEXCLUIR').click());
        await page.locator('#LNKPROCESSAR').waitFor();
    }

    test('o gestor planeja as férias de um membro da equipe e exclui o planejamento', { timeout: 600000 }, async () => {
        const { page, alertas, fechar } = await entrarComoGestor(ambiente);
        await abrirGrafico(page, 'FERIASPLANEJAMENTOEQUIPE');
        await processar(page);
        const grade = page.locator('#GRDPLANEJAMENTO');
        assert.ok((await grade.locator('td.ferias-planejadas').count()) >= 1, 'nenhum planejamento no semestre');
        assert.ok((await grade.locator('td.ferias-gozadas').count()) >= 1, 'nenhuma férias gozada no semestre');
        assert.ok((await grade.locator('.fa-lock').count()) >= 1, 'nenhum mês fechado no semestre');
        // Every month cell carries its acquisition bar, and a plan over two months shows as one cell.
        assert.equal(await grade.locator('td.btn-container').count(),
            await grade.locator('td.btn-container .info-container').count());
        assert.deepEqual(await violacoes(page), []);

        const livre = await celulasLivres(page, 1);
        const sugerido = await abrirEntrada(page, livre.td);
        assert.match(sugerido.inicio, DATA);
        assert.match(sugerido.retorno, DATA);
        assert.ok(lerData(sugerido.retorno) > lerData(sugerido.inicio));
        assert.ok((await page.locator('#IMGCOLAB').count()) === 1, 'a entrada não mostra a foto');
        assert.deepEqual(await violacoes(page), []);
        const mes = lerData(sugerido.inicio).getUTCMonth() + 1, ano = lerData(sugerido.inicio).getUTCFullYear();
        const planos = () => sql(`select count(*) from ferias_planejamento where idPessoa = ${livre.id} and ` +
            `mes = ${mes} and ano = ${ano}`);
        assert.equal(planos(), '0');

        // 13 days: one of the periods of a vacation must hold 14 days or more, which the manager is asked about.
        await aguardarResposta(page, () => page.locator('#CMBNUMDIASGOZO').selectOption('12'));
        const perguntas = await salvar(page);
        assert.ok(perguntas.some((p) => p.includes('pelo menos um dos perídos de gozo maior ou igual a 14 dias')),
            perguntas.join(' | '));
        // The warnings end with the question the manager answers.
        assert.ok(perguntas.some((p) => p.trim().endsWith('Continuar mesmo assim?')), perguntas.join(' | '));
        assert.equal(planos(), '1', alertas.join(' | '));
        assert.equal(await page.locator(`#${livre.td} .fa-search`).count(), 1, 'o gráfico não mostra o plano salvo');

        await excluir(page, livre.td);
        assert.equal(planos(), '0', alertas.join(' | '));
        await fechar();
    });

    // "Sim" opens the box with the third the manager may sell; he sells 5 days instead, and leaves the box with Tab
    // before "Salvar", or presses "Salvar" straight from it: leaving the box sends its change, and the page turns busy
    // while the mouse button, held 150 ms as a person clicks, is still down on "Salvar"; the press saves the days
    // typed once the change is answered.
    test('o gestor vende menos de um terço das férias digitando os dias abonados, também clicando "Salvar" direto ' +
        'da caixa', { timeout: 600000 }, async () => {
        const { page, alertas, fechar } = await entrarComoGestor(ambiente);
        for (const direto of [false, true]) {
            await abrirGrafico(page, 'FERIASPLANEJAMENTOEQUIPE');
            await processar(page);
            const livre = await celulasLivres(page, 1);
            const sugerido = await abrirEntrada(page, livre.td);
            const mes = lerData(sugerido.inicio).getUTCMonth() + 1, ano = lerData(sugerido.inicio).getUTCFullYear();
            const abono = () => sql(`select coalesce(max(diasAbonoPecuniario), -1)::int || '|' || ` +
                `max(abonoPecuniario) from ferias_planejamento where idPessoa = ${livre.id} and mes = ${mes} and ` +
                `ano = ${ano}`);
            assert.ok(await page.locator('#TXTDIASABONO').isDisabled());
            await aguardarResposta(page, () => page.locator('#CMBABONOPECUNIARIO').selectOption('0'));
            assert.ok(await page.locator('#TXTDIASABONO').isEditable(), 'a caixa dos dias abonados não aceita digitação');
            assert.equal(Number(await page.locator('#TXTDIASABONO').inputValue()), 10);
            await page.locator('#TXTDIASABONO').fill('5');
            if (direto) {
                await salvar(page, () => page.locator('#LNKSALVAR').click({ delay: 150 }));
            } else {
                await aguardarResposta(page, () => page.locator('#TXTDIASABONO').press('Tab'));
                await salvar(page);
            }
            assert.equal(abono(), '5|1', `${direto ? 'direto da caixa' : 'com Tab'}: ${alertas.join(' | ')}`);
            await excluir(page, livre.td);
        }
        await fechar();
    });

    test('um colaborador demitido no mês da folha não abre planejamento', { timeout: 600000 }, async () => {
        const { page, fechar } = await entrarComoGestor(ambiente);
        await abrirGrafico(page, 'FERIASPLANEJAMENTOEQUIPE');
        await processar(page);
        const livre = await celulasLivres(page, 1);
        // A dismissal from the first day of the open payroll month, with no end.
        sql(`insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao, ` +
            `caracteristica, perdeFerias, influenciaPonto, ausenciaProgramado) values ('DM', 'Demissão', ` +
            `'Demissão sem justa causa', '03', 'R', '0', '0', '0')`);
        sql(`insert into pessoas_movimentacoes (idPessoa, codMovimentacao, codSituacao, dataInicial) select ` +
            `${livre.id}, 'DM', '03', c.inicio from (select make_date(ano, mes, 1) inicio from competencias c join ` +
            `fp_processos p on p.idCompetencia = c.id where coalesce(p.fechado, '0') = '0' order by ano desc, ` +
            `mes desc limit 1) c`);
        try {
            const mensagens = mensagensDoContexto(page.context()).completas;
            const antes = mensagens.length;
            await aguardarResposta(page, () => page.locator(`#${livre.td} a.btn-detalhes`).click());
            const aviso = await aguardarMensagemQue(page, () => true, antes);
            assert.deepEqual([aviso.titulo, aviso.texto],
                ['Atenção', 'O colaborador está com movimentação definitiva (demitido)']);
            assert.equal(await page.locator('#TXTINICIOGOZO').count(), 0, 'a entrada abriu');
            await page.locator('#GRDPLANEJAMENTO').waitFor();
        } finally {
            sql(`delete from pessoas_movimentacoes where codMovimentacao = 'DM'`);
            sql(`delete from tabela_movimentacoes where codigo = 'DM'`);
        }
        await fechar();
    });

    test('o gestor salva o recesso planejado do estagiário da demonstração no seu período aquisitivo',
        { timeout: 600000 }, async () => {
            const { page, alertas, fechar } = await entrarComoGestor(ambiente);
            const id = membro(ambiente, 'E');
            const [mes, ano] = sql(`select mes || '|' || ano from recessos_planejamento where idPessoa = ${id} ` +
                `order by ano, mes limit 1`).split('|').map(Number);
            const linha = () => sql(`select to_char(dataInicioAquisicao, 'DD/MM/YYYY') || '|' || ` +
                `to_char(dataFimAquisicao, 'DD/MM/YYYY') || '|' || (dataInicioAquisicao >= (select dataAdmissao ` +
                `from pessoas where id = ${id})) || '|' || coalesce(idGestor::text, '') from recessos_planejamento ` +
                `where idPessoa = ${id} and mes = ${mes} and ano = ${ano}`);
            const [inicioAq, fimAq, depoisDaAdmissao] = linha().split('|');
            assert.equal(depoisDaAdmissao, 'true', 'o período do planejamento começa antes da admissão');

            await abrirGrafico(page, 'PLANEJAMENTORECESSO');
            const semestre = `${mes <= 6 ? 1 : 2}º semestre/${ano}`;
            await page.locator('#CMBANO').selectOption({ label: semestre });
            await processar(page);
            const celula = await celulaDoMes(page, String(id), mes);
            assert.ok(celula, `o plano de ${mes}/${ano} não aparece no gráfico`);
            await abrirEntrada(page, celula);
            assert.equal((await page.locator('#LBLPLANEJAMENTO').innerText()).replace(/\s+/g, ' ').trim(),
                `De ${inicioAq} a ${fimAq}`);

            // Saved as it stands: the manager confirms the warnings and the chart comes back.
            await salvar(page);
            const [inicioSalvo, fimSalvo, , gestor] = linha().split('|');
            assert.deepEqual([inicioSalvo, fimSalvo], [inicioAq, fimAq], alertas.join(' | '));
            assert.notEqual(gestor, '', 'o planejamento não foi salvo pelo gestor');
            await fechar();
        });

    test('o gestor planeja o recesso do estagiário, muda o mês da folha e exclui o planejamento', { timeout: 600000 },
        async () => {
            const { page, alertas, fechar } = await entrarComoGestor(ambiente);
            await abrirGrafico(page, 'PLANEJAMENTORECESSO');
            await processar(page);
            assert.ok((await page.locator('#GRDPLANEJAMENTO tbody tr').count()) >= 1);
            assert.deepEqual(await violacoes(page), []);

            const livre = await celulasLivres(page, 2);
            const sugerido = await abrirEntrada(page, livre.td);
            assert.match(sugerido.inicio, DATA);
            assert.deepEqual(await violacoes(page), []);

            // Another free payroll month of the row: a new plan starts on its first day.
            assert.equal(Number(await page.locator('#CMBMESES').inputValue()) + 1, livre.meses[0]);
            const outro = livre.meses[1];
            await aguardarResposta(page, () => page.locator('#CMBMESES').selectOption(String(outro - 1)));
            const inicio = await page.locator('#TXTINICIOGOZO').inputValue();
            assert.equal(inicio.slice(0, 5), `01/${String(outro).padStart(2, '0')}`, alertas.join(' | '));
            const ano = Number(await page.locator('#TXTANO').inputValue());
            const planos = () => sql(`select count(*) from recessos_planejamento where idPessoa = ${livre.id} and ` +
                `mes = ${outro} and ano = ${ano}`);
            assert.equal(planos(), '0');

            // Ten days, which the intern's period still holds beside the demo's plan of it; the save asks about the
            // plan's warnings (a period ending after the payroll month, say).
            await aguardarResposta(page, () => page.locator('#CMBNUMDIASGOZO').selectOption('9'));
            assert.ok((await salvar(page)).length >= 1);
            assert.equal(planos(), '1', alertas.join(' | '));

            // The chart shows the plan in its month; opened again, it is deleted.
            const salvo = await celulaDoMes(page, livre.id, outro);
            assert.ok(salvo, 'o gráfico não mostra o recesso salvo');
            assert.match(await page.locator(`#${salvo}`).getAttribute('class'), /recesso-planejado/);
            await excluir(page, salvo);
            assert.equal(planos(), '0', alertas.join(' | '));
            await fechar();
        });
});
