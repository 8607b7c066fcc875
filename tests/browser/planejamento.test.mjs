// The work-scale roster in chromium on the demo company: the manager processes this month, gives a member's Monday
// and Tuesday another schedule (the cells show it with the edited icon and the member's mirror is recalculated),
// undoes it, and gives a day off with a justification that reaches the mirror; axe-core checks the roster with a week
// and with its open dialog. The printed employee and the intern see their lists of plans.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComoGestor, entrarComPerfil, violacoes } from './support/sessao.mjs';

describe('planejamento de escala na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) => ambiente.sql(comando);

    // The roster of this month with the schedule codes, after "Processar". A list's values are its items' positions
    // ("-1" stands for no choice).
    async function processar(page) {
        await page.locator('#LNKMENUPLANEJAMENTOESCALA').click();
        await page.locator('#LNKPROCESSAR').waitFor();
        await aguardarResposta(page, () => page.locator('#LNKPROCESSAR').click());
        await page.locator('#GRDPLANEJAMENTO').waitFor();
        await aguardarResposta(page, () => page.locator('#CMBVALORESDIARIOS').selectOption('1'));
        // The second week lies wholly in this month, whose clock period is open.
        await aguardarResposta(page, () => page.locator('#CMBSEMANAS').selectOption('1'));
    }

    // The first row whose Monday and Tuesday (columns 3 and 4) both take a click, and the member's id.
    async function linhaLivre(page) {
        const linhas = await page.locator('#GRDPLANEJAMENTO tbody tr').count();
        for (let r = 1; r <= linhas; r++) {
            const livres = await page.evaluate((linha) => [3, 4].every((c) => {
                const td = document.getElementById(`G0c${c}r${linha}`);
                return td && td.style.cursor === 'pointer' && td.textContent.trim() !== '';
            }), r);
            if (livres) {
                const id = (await page.locator(`#G0c1r${r}`).innerText()).trim();
                return { r, id };
            }
        }
        const estado = await page.evaluate(() => [...document.querySelectorAll('#GRDPLANEJAMENTO tr')].slice(0, 4)
            .map((tr) => [...tr.children].map((td) => `${td.textContent.trim()}|${td.className}|${td.style.cursor}`)
                .join(' ; ')).join('\n'));
        assert.fail('nenhum colaborador com segunda e terça livres na segunda semana\n' + estado);
    }
    const celula = (page, r, c) => page.locator(`#G0c${c}r${r}`);
    const selecionar = (page, r, c) => aguardarResposta(page, () => page.locator(`#G0c${c}r${r} a.lnk-celula`).click());

    test('o gestor altera o horário de dois dias, desfaz e lança uma folga com justificativa', { timeout: 300000 },
        async () => {
            const { page, alertas, fechar } = await entrarComoGestor(ambiente);
            await processar(page);
            assert.deepEqual(await violacoes(page), []);
            const { r, id } = await linhaLivre(page);
            const antes = await celula(page, r, 3).innerText();
            await selecionar(page, r, 3);
            await selecionar(page, r, 4);
            assert.match(await celula(page, r, 3).getAttribute('class'), /selected-table-item/);

            await aguardarResposta(page, () => page.locator('#LNKALTERARHORARIOESCALA').click());
            await page.locator('#LSTESCALASHORARIO').waitFor({ state: 'visible' });
            assert.deepEqual(await violacoes(page), []);
            const opcoes = await page.locator('#LSTESCALASHORARIO option').evaluateAll((os) =>
                os.filter((o) => o.value !== '-1').map((o) => ({ valor: o.value, texto: o.textContent })));
            const outro = opcoes.find((o) => !o.texto.startsWith(antes.trim() + ' - '));
            assert.ok(outro, JSON.stringify(opcoes));
            await page.locator('#LSTESCALASHORARIO').selectOption(outro.valor);
            await aguardarResposta(page, () => page.getByRole('link', { name: 'Selecionar', exact: true }).click());
            const novo = outro.texto.split(' - ')[0];
            for (const c of [3, 4]) {
                assert.equal((await celula(page, r, c).innerText()).trim(), novo.slice(0, 4), alertas.join('|'));
                assert.equal(await celula(page, r, c).locator('.fa-user').count(), 1);
            }
            // The mirror was recalculated with the new schedule on both days, and the change marked by hand.
            const segunda = await page.evaluate(() => document.querySelector('#GRDPLANEJAMENTO thead th:nth-child(4)')
                .textContent.trim().slice(0, 2));
            assert.equal(sql(`select count(*) from pt_espelhoponto where idpessoa = ${id} and prog_idhorario = ${novo} ` +
                `and prog_idhorario_alt = 'U' and extract(day from dataponto) in (${Number(segunda)}, ` +
                `${Number(segunda) + 1}) and dataponto >= date_trunc('month', current_date) - interval '7 days'`), '2');

            // "Desfazer alterações" works on the scale codes: the scale's schedule comes back.
            await aguardarResposta(page, () => page.locator('#CMBVALORESDIARIOS').selectOption('0'));
            await selecionar(page, r, 3);
            await selecionar(page, r, 4);
            await aguardarResposta(page, () => page.locator('#LNKDESFAZERALTERACOES').click());
            await aguardarResposta(page, () => page.locator('#CMBVALORESDIARIOS').selectOption('1'));
            assert.equal((await celula(page, r, 3).innerText()).trim(), antes.trim());
            assert.equal(await celula(page, r, 3).locator('.fa-user').count(), 0);

            // A day off with a justification reaches the member's mirror.
            await selecionar(page, r, 3);
            await aguardarResposta(page, () => page.locator('#LNKLANCARFOLGA').click());
            await page.locator('#CMBAUSENCIA').waitFor({ state: 'visible' });
            await page.locator('#CMBAUSENCIA').selectOption('0');
            await aguardarResposta(page, () => page.locator('#CMBJUSTIFICATIVA').selectOption('0'));
            await aguardarResposta(page, () => page.getByRole('link', { name: 'Lançar', exact: true }).click());
            assert.equal(sql(`select count(*) from pt_ausencias a join pt_justificativas j on j.idpessoa = a.idpessoa ` +
                `and j.dataespelhoponto = a.datainicio where a.idpessoa = ${id} and extract(day from a.datainicio) = ` +
                `${Number(segunda)} and a.datainicio >= date_trunc('month', current_date) - interval '7 days'`), '1');
            // Each action says it was done, and the undo, which deletes the days' absences, asks first.
            assert.deepEqual(alertas, ['Horário alterado nos dias selecionados.',
                'Deseja realmente desfazer as alterações dos dias selecionados?',
                'Desfeitos nos dias selecionados: horários alterados manualmente, justificativas e ausências. ' +
                'Mudanças de escala não são desfeitas aqui. Para voltar à escala anterior, use "Alterar escala".',
                'Folga/ausência lançada nos dias selecionados.']);
            await fechar();
        });

    test('"Desfazer alterações" num dia que mudou de escala diz que a escala não é desfeita, e ela fica', { timeout: 300000 },
        async () => {
            const { page, alertas, fechar } = await entrarComoGestor(ambiente);
            await processar(page);
            await aguardarResposta(page, () => page.locator('#CMBVALORESDIARIOS').selectOption('0'));
            const { r, id } = await linhaLivre(page);
            const antes = (await celula(page, r, 3).innerText()).trim();
            // The day of the column, the week's Monday ("Semana 2 - seg dd/mm à dom dd/mm"), in this month's year.
            const semana = await page.locator('#CMBSEMANAS option:checked').innerText();
            const [dia, mes] = semana.match(/(\d{2})\/(\d{2})/).slice(1);
            const data = `${sql("select extract(year from current_date)")}-${mes}-${dia}`;
            const escalaDoDia = () => sql(`select codEscala from pt_pessoas_escalas where idPessoa = ${id} and ` +
                `dataInicio <= '${data}' order by dataInicio desc, id desc limit 1`).trim();
            assert.equal(escalaDoDia(), antes);

            await selecionar(page, r, 3);
            await aguardarResposta(page, () => page.locator('#LNKALTERARHORARIOESCALA').click());
            await page.locator('#LSTESCALASHORARIO').waitFor({ state: 'visible' });
            const opcoes = await page.locator('#LSTESCALASHORARIO option').evaluateAll((os) =>
                os.filter((o) => o.value !== '-1').map((o) => ({ valor: o.value, texto: o.textContent })));
            const outra = opcoes.find((o) => !o.texto.startsWith(antes + ' - '));
            assert.ok(outra, JSON.stringify(opcoes));
            await page.locator('#LSTESCALASHORARIO').selectOption(outra.valor);
            await aguardarResposta(page, () => page.getByRole('link', { name: 'Selecionar', exact: true }).click());
            const nova = outra.texto.split(' - ')[0].trim();
            assert.equal(escalaDoDia(), nova, alertas.join('|'));

            // The undo of that day says what it took back and that the scale stays; the cell and the history keep it.
            await selecionar(page, r, 3);
            await aguardarResposta(page, () => page.locator('#LNKDESFAZERALTERACOES').click());
            assert.deepEqual(alertas, ['Escala alterada nos dias selecionados.',
                'Deseja realmente desfazer as alterações dos dias selecionados?',
                'Desfeitos nos dias selecionados: horários alterados manualmente, justificativas e ausências. ' +
                'Mudanças de escala não são desfeitas aqui. Para voltar à escala anterior, use "Alterar escala".']);
            assert.equal((await celula(page, r, 3).innerText()).trim(), nova.slice(0, 4));
            assert.equal(escalaDoDia(), nova);
            await fechar();
        });

    test('as férias planejadas aparecem na escala pelas quatro primeiras letras, sem letra partida', { timeout: 300000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await processar(page);
            // A closed period shared by several groups is listed once.
            const fechado = (await page.locator('#hintPeriodoFechado').innerText()).split('\n').map((l) => l.trim())
                .filter((l) => l.startsWith('Período:') || l.includes('Período:'));
            assert.equal(new Set(fechado).size, fechado.length, fechado.join(' | '));
            const id = (await celula(page, 1, 1).innerText()).trim();
            sql(`insert into ferias_planejamento (idPessoa, mes, ano, dataInicioGozo, numDiasGozo, status, ` +
                `adiantamento13, abonoPecuniario) values (${id}, 1, 2099, date_trunc('month', current_date)::date, ` +
                `28, 'A', '0', '0')`);
            try {
                await processar(page);
                const dias = await page.evaluate((id) => {
                    const tr = [...document.querySelectorAll('#GRDPLANEJAMENTO tbody tr')]
                        .find((l) => l.children[1]?.textContent.trim() === id);
                    return [...(tr?.children ?? [])].slice(3).map((td) => ({
                        texto: td.textContent.trim(),
                        rotulo: td.querySelector('a')?.getAttribute('aria-label') ?? '',
                    }));
                }, id);
                const planejados = dias.filter((d) => d.texto === 'Perí');
                assert.ok(planejados.length >= 1, JSON.stringify(dias));
                for (const d of planejados) assert.match(d.rotulo, /^Perí - /);
                assert.ok(dias.every((d) => !d.texto.includes('\uFFFD') && !d.rotulo.includes('\uFFFD')),
                    JSON.stringify(dias));
            } finally {
                sql(`delete from ferias_planejamento where idPessoa = ${id} and ano = 2099`);
            }
            await fechar();
        });

    test('o colaborador e o estagiário veem os seus planejamentos', { timeout: 120000 }, async () => {
        for (const [perfil, entrada] of [['Gestor (2 equipes)', 'Férias planejadas'], ['Estagiário(a)', 'Recessos planejados']]) {
            const { page, fechar } = await entrarComPerfil(ambiente, perfil);
            await page.getByRole('link', { name: entrada }).first().click();
            await page.locator('#GRIDPLANEJAMENTO').waitFor();
            assert.ok((await page.locator('#GRIDPLANEJAMENTO tbody tr').count()) >= 1, perfil);
            await fechar();
        }
    });
});
