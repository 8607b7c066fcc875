// The lists of the printed candidate's résumé in chromium on the demo company: he adds, edits and deletes a course and
// a previous job (a position typed freely through "---Outros---"), adds a desired position through the positions'
// search window and a position family through the families' window, deletes a desired position, leaves each step with
// "Próximo" and finds the rows again on his next visit. On the attributes step a date that does not exist, typed key
// by key, gets its critique and stays as typed. axe-core checks the courses step, the experiences step and the
// desired-positions step with its window open. A "Próximo" pressed before the answer of "Adicionar" came saves the
// course added; a date pasted into the attributes' masked field enters as typed; text typed into the positions' window
// while its search's answer is on its way stays there, and the next search takes it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import {
    abrirPassoDoCurriculo, aguardarResposta, dialogoMostrado, segurarResposta, violacoes,
} from './support/sessao.mjs';

const titulo = (page, nome) => page.getByRole('heading', { name: nome, exact: true });

// Runs the event's action and answers the messages its answer showed (the confirmations were answered "Sim").
async function evento(page, alertas, acao) {
    alertas.length = 0;
    await aguardarResposta(page, acao);
    return [...alertas];
}

describe('listas do currículo', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const doCandidato = (sql) =>
        ambiente.sql(sql.replaceAll('$CAND', `(select id from candidatos where cpf = '${ambiente.login('Candidato').login}')`));

    // The printed candidate logged in, on the step of that title of his résumé.
    const abrirPasso = (nome) => abrirPassoDoCurriculo(ambiente, nome);

    test('cursos, experiências e cargos pretendidos: acrescentar, editar, excluir, "Próximo" e a volta', { timeout: 180000 },
        async () => {
            let { page, alertas, fechar } = await abrirPasso('Cursos/Formação');
            const achados = { 'Cursos/Formação': await violacoes(page) };
            const linha = (grade, texto) => page.locator(`${grade} tr`, { hasText: texto });

            // A course: the level's formations come with the level.
            await page.locator('#TXTNOME').fill('Escola Técnica Bento Quirino');
            await page.locator('#CMBESTADO').selectOption({ label: 'São Paulo' });
            assert.deepEqual(await evento(page, alertas, () => page.locator('#CMBNIVEL').selectOption({ label: 'Técnico' })), []);
            // The formation's choice is an event too: its answer, the page again, comes before the boxes are filled.
            await evento(page, alertas, () => page.locator('#CMBFORMACAOACADEMICA').selectOption({ label: 'Técnico em Logística' }));
            await page.locator('#TXTCIDADE').fill('Campinas');
            await page.locator('#TXTMESENTRADA').fill('3');
            await page.locator('#TXTANOENTRADA').fill('2019');
            await page.locator('#TXTMESSAIDA').fill('12');
            await page.locator('#TXTANOSAIDA').fill('2020');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            assert.match(await linha('#DBGCURSOS', 'Bento Quirino').innerText(),
                /3\/2019\s+12\/2020\s+Técnico em Logística\s+Técnico\s+01 Ano e 09 Meses/);
            // "Editar" brings the row back to the boxes and "Salvar" writes it over.
            await evento(page, alertas, () => linha('#DBGCURSOS', 'SENAI Campinas').locator('a[title="Editar"]').click());
            assert.equal(await page.locator('#TXTCIDADE').inputValue(), 'Campinas');
            assert.equal(await page.locator('#LNKADICIONAR').innerText(), 'Salvar');
            await page.locator('#TXTNOME').fill('SENAI Americana');
            await page.locator('#TXTCIDADE').fill('Americana');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            assert.equal(await page.locator('#LNKADICIONAR').innerText(), 'Adicionar');
            // "Excluir" asks first.
            assert.deepEqual(
                await evento(page, alertas, () => linha('#DBGCURSOS', 'Faculdade Municipal').locator('a[title="Excluir"]').click()),
                ['Confirmar exclusão de registro?'],
            );
            assert.deepEqual(await page.locator('#DBGCURSOS tr td:nth-child(2)').allInnerTexts(),
                ['SENAI Americana', 'Escola Técnica Bento Quirino']);
            // Nothing is written until the step is left.
            assert.equal(doCandidato("select count(*) from cand_cursos where idCandidato = $CAND and inst_nome like 'Faculdade%'"), '1');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);

            // A previous job whose position is typed: "---Outros---" opens the box.
            await titulo(page, 'Experiências Prof.').waitFor();
            achados['Experiências Prof.'] = await violacoes(page);
            assert.ok(await page.locator('#TXTNOMEOUTROCARGO').isDisabled());
            await page.locator('#TXTNOMEEMPRESA').fill('Transportadora Rota Sul');
            await page.locator('#TXTMESENTRADA').fill('8');
            await page.locator('#TXTANOENTRADA').fill('2023');
            await page.locator('#TXTMESSAIDA').fill('6');
            await page.locator('#TXTANOSAIDA').fill('2024');
            await page.locator('#CMBCARGO + .select2 .select2-selection').click();
            await evento(page, alertas, () => page.locator('.select2-results__option', { hasText: '---Outros---' }).click());
            await page.locator('#TXTNOMEOUTROCARGO').fill('Ajudante de carga');
            await page.locator('#TXTDESCRICAO').fill('Carga e descarga dos caminhões.');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            assert.match(await linha('#DBGEXPERIENCIAS', 'Rota Sul').innerText(), /Ajudante de carga\s+8\/2023\s+6\/2024\s+10 Meses/);
            await evento(page, alertas, () => linha('#DBGEXPERIENCIAS', 'Padaria').locator('a[title="Editar"]').click());
            assert.equal(await page.locator('#TXTNOMEOUTROCARGO').inputValue(), 'Ajudante geral');
            await page.locator('#TXTNOMEEMPRESA').fill('Padaria Pão Nosso');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            await evento(page, alertas, () => linha('#DBGEXPERIENCIAS', 'Metalúrgica').locator('a[title="Excluir"]').click());
            assert.deepEqual(await page.locator('#DBGEXPERIENCIAS tr td:nth-child(2)').allInnerTexts(),
                ['Padaria Pão Nosso', 'Transportadora Rota Sul']);
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);

            // A position through its search window, a family through its own: only its positions not listed come.
            await titulo(page, 'Pretensões/Cargos').waitFor();
            let mostrado = await dialogoMostrado(page);
            await evento(page, alertas, () => page.locator('#LNKSELECIONARCARGO').click());
            await mostrado();
            achados['Pretensões/Cargos com a janela de cargos'] = await violacoes(page);
            await page.locator('#TXTPESQUISA').fill('confer');
            await evento(page, alertas, () => page.locator('#LNKPESQUISARCARGOS').click());
            await page.locator('#LSTCARGOS').selectOption({ label: 'Conferente' });
            await evento(page, alertas, () => page.locator('#BTNREGIONCARGOS0').click());
            assert.equal(await page.locator('#TXTNOMECARGO').inputValue(), 'Conferente');
            await page.locator('#TXTDESCRICAO').fill('Conferência de cargas no turno da noite.');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            mostrado = await dialogoMostrado(page);
            await evento(page, alertas, () => page.locator('#LNKSELECIONARFAMILIACARGO').click());
            await mostrado();
            await page.locator('#LSTCARGOSFAMILIA').selectOption({ label: 'Logística' });
            await evento(page, alertas, () => page.locator('#BTNREGIONFAMILIACARGOS0').click());
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
            await evento(page, alertas,
                () => linha('#DBGCARGOSPRETENDIDOS', 'Supervisor de Produção').locator('a[title="Excluir"]').click());
            const cargos = ['Operador de Produção', 'Conferente', 'Auxiliar de Logística', 'Motorista'];
            assert.deepEqual(await page.locator('#DBGCARGOSPRETENDIDOS tr td:nth-child(3)').allInnerTexts(), cargos);
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);
            await titulo(page, 'Informações adicionais').waitFor();
            await fechar();

            assert.equal(
                doCandidato(
                    "select string_agg(inst_nome || '/' || inst_cidade, ', ' order by inst_nome) from cand_cursos where idCandidato = $CAND"),
                'Escola Técnica Bento Quirino/Campinas, SENAI Americana/Americana',
            );
            assert.equal(
                doCandidato("select string_agg(nomeEmpresa || '/' || coalesce(codCargo, nomeCargo), ', ' order by nomeEmpresa) " +
                    'from cand_experiencias where idCandidato = $CAND'),
                'Padaria Pão Nosso/Ajudante geral, Transportadora Rota Sul/Ajudante de carga',
            );
            assert.equal(
                doCandidato("select string_agg(codCargo || '/' || coalesce(descCargo, ''), ', ' order by codCargo) " +
                    'from cand_cargospretendidos where idCandidato = $CAND'),
                '0004/Turno da manhã, de preferência., 0005/, 0006/Conferência de cargas no turno da noite., 0013/',
            );

            // The next visit finds them.
            ({ page, alertas, fechar } = await abrirPasso('Cursos/Formação'));
            assert.deepEqual(await page.locator('#DBGCURSOS tr td:nth-child(2)').allInnerTexts(),
                ['SENAI Americana', 'Escola Técnica Bento Quirino']);
            await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click());
            await titulo(page, 'Experiências Prof.').waitFor();
            assert.deepEqual(await page.locator('#DBGEXPERIENCIAS tr td:nth-child(2)').allInnerTexts(),
                ['Padaria Pão Nosso', 'Transportadora Rota Sul']);
            await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click());
            await titulo(page, 'Pretensões/Cargos').waitFor();
            assert.deepEqual((await page.locator('#DBGCARGOSPRETENDIDOS tr td:nth-child(3)').allInnerTexts()).sort(),
                [...cargos].sort());
            assert.deepEqual(achados, Object.fromEntries(Object.keys(achados).map((k) => [k, []])));
            await fechar();
        });

    test('uma data de atributo que não existe, digitada tecla a tecla, recebe a crítica e fica como digitada',
        { timeout: 90000 }, async () => {
            const { page, alertas, fechar } = await abrirPasso('Informações adicionais');
            const data = page.locator('#REGIAOVOLATIL input.mask-data');
            // A user clicks into the field, clears it and types: the calendar the click opened closes as he types, so
            // the "Próximo" beneath it takes his click.
            await data.click();
            await page.locator('.datepicker-dropdown').waitFor();
            await data.fill('');
            await data.pressSequentially('31/08/2026');
            assert.equal(await page.locator('.datepicker-dropdown').isVisible(), false);
            await data.fill('');
            await data.pressSequentially('31022026');
            assert.equal(await data.inputValue(), '31/02/2026');
            assert.equal(await page.locator('.datepicker-dropdown').isVisible(), false);
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()),
                ['Críticas encontradas:\r\nData inválida para o campo: Data de disponibilidade *\r\n']);
            await titulo(page, 'Informações adicionais').waitFor();
            assert.equal(await data.inputValue(), '31/02/2026');
            const idAtributo = "(select id from sel_tabela_atributos where nome = 'DATA DE DISPONIBILIDADE')";
            const guardada = () => doCandidato(
                `select valorAtributo from cand_atributos_valores where idCandidato = $CAND and idAtributo = ${idAtributo}`);
            assert.notEqual(guardada(), '31/02/2026');
            // Mended, it is written and the wizard goes on.
            await data.fill('');
            await data.pressSequentially('28022027');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);
            await titulo(page, 'Habilidades').waitFor();
            assert.equal(guardada(), '28/02/2027');
            await fechar();
        });

    test('uma data colada no campo com máscara entra como se digitada, e o que a máscara recusa não entra',
        { timeout: 180000 }, async () => {
            const { page, context, alertas, fechar } = await abrirPasso('Informações adicionais');
            await context.grantPermissions(['clipboard-read', 'clipboard-write']);
            const data = page.locator('#REGIAOVOLATIL input.mask-data');
            const colar = async (texto) => {
                await page.evaluate((t) => navigator.clipboard.writeText(t), texto);
                await data.click();
                await data.press('Control+A');
                await data.press('Control+V');
            };
            await data.click();
            await data.fill('');
            await data.pressSequentially('01022027');
            // Each paste over the whole field: the text the mask takes, as its keys typed would give it; a text with
            // nothing the mask takes leaves the field as it was.
            for (const [colado, esperado] of [['15/03/2026', '15/03/2026'], ['15032026', '15/03/2026'],
                ['31/02/2026', '31/02/2026'], ['amanhã', '31/02/2026'], ['15-03-2027', '15/03/2027']]) {
                await colar(colado);
                assert.equal(await data.inputValue(), esperado, colado);
            }
            // Text put in without keys closes the calendar the click opened, as typing does, so that the click on
            // "Próximo" beneath it is not taken as the pick of a day.
            await data.blur();
            await data.click();
            await page.locator('.datepicker-dropdown').waitFor();
            await data.fill('20/04/2027');
            assert.equal(await page.locator('.datepicker-dropdown').isVisible(), false);
            await colar('15/03/2027');
            assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);
            await titulo(page, 'Habilidades').waitFor();
            assert.equal(doCandidato('select valorAtributo from cand_atributos_valores where idCandidato = $CAND and ' +
                "idAtributo = (select id from sel_tabela_atributos where nome = 'DATA DE DISPONIBILIDADE')"), '15/03/2027');
            await fechar();
        });

    test('"Próximo" teclado enquanto a resposta de "Adicionar" não chegou grava o curso depois de acrescentado',
        { timeout: 120000 }, async () => {
            const { page, alertas, fechar } = await abrirPasso('Cursos/Formação');
            await page.locator('#TXTNOME').fill('Colégio Culto à Ciência');
            await page.locator('#CMBESTADO').selectOption({ label: 'São Paulo' });
            await evento(page, alertas, () => page.locator('#CMBNIVEL').selectOption({ label: 'Técnico' }));
            await evento(page, alertas, () => page.locator('#CMBFORMACAOACADEMICA').selectOption({ label: 'Técnico em Logística' }));
            for (const [campo, valor] of [['#TXTCIDADE', 'Campinas'], ['#TXTMESENTRADA', '2'], ['#TXTANOENTRADA', '2021'],
                ['#TXTMESSAIDA', '12'], ['#TXTANOSAIDA', '2022']])
                await page.locator(campo).fill(valor);
            // The answer of "Adicionar" is held until the test lets it go; the events the page sends are kept in order.
            const { enviados, chegou, soltar, desfazer } = await segurarResposta(page, 'LNKADICIONAR');
            await page.locator('#LNKADICIONAR').click();
            await chegou;
            // A keyboard user goes on at once: the page stays busy and sends nothing more until the answer is in.
            await page.locator('#LNKCONTINUAR').focus();
            await page.keyboard.press('Enter');
            assert.equal(await page.evaluate(() => document.documentElement.classList.contains('qx-ocupado')), true);
            assert.deepEqual(enviados, ['LNKADICIONAR']);
            soltar();
            await titulo(page, 'Experiências Prof.').waitFor();
            assert.deepEqual(enviados, ['LNKADICIONAR', 'LNKCONTINUAR']);
            assert.deepEqual(alertas, []);
            assert.equal(doCandidato("select inst_cidade || ' ' || entradaMes || '/' || entradaAno from cand_cursos " +
                "where idCandidato = $CAND and inst_nome = 'Colégio Culto à Ciência'"), 'Campinas 2/2021');
            await desfazer();
            await fechar();
        });

    test('o texto digitado na janela de cargos enquanto a pesquisa não volta fica nela, com o foco e o cursor, e vai na ' +
        'pesquisa seguinte', { timeout: 120000 }, async () => {
        const { page, alertas, fechar } = await abrirPasso('Pretensões/Cargos');
        let mostrado = await dialogoMostrado(page);
        await evento(page, alertas, () => page.locator('#LNKSELECIONARCARGO').click());
        await mostrado();
        const pesquisa = page.locator('#TXTPESQUISA');
        await pesquisa.fill('anal');
        // The search's answer, the page with the window shown again, is held while the user types on.
        const segurada = await segurarResposta(page, 'LNKPESQUISARCARGOS');
        await page.locator('#LNKPESQUISARCARGOS').click();
        await segurada.chegou;
        await pesquisa.focus();
        await page.keyboard.press('End');
        await page.keyboard.type('ista de');
        mostrado = await dialogoMostrado(page);
        segurada.soltar();
        await mostrado();
        assert.equal(await pesquisa.inputValue(), 'analista de');
        assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.selectionStart]),
            ['TXTPESQUISA', 11]);
        await segurada.desfazer();
        await evento(page, alertas, () => page.locator('#LNKPESQUISARCARGOS').click());
        const cargos = await page.locator('#LSTCARGOS option').allInnerTexts();
        assert.ok(cargos.includes('Analista de RH') && !cargos.includes('Analista Financeiro'), cargos.join(', '));
        assert.deepEqual(alertas, []);
        await fechar();
    });

    test('uma experiência que começa antes dos 14 anos do candidato é recusada com a sua mensagem e não é gravada',
        { timeout: 120000 }, async () => {
            const nascimento = doCandidato("select dataNascimento::date::text from candidatos where id = $CAND");
            doCandidato("update candidatos set dataNascimento = '1995-06-15' where id = $CAND");
            try {
                const { page, alertas, fechar } = await abrirPasso('Experiências Prof.');
                await page.locator('#TXTNOMEEMPRESA').fill('Olaria Antiga');
                await page.locator('#TXTMESENTRADA').fill('1');
                await page.locator('#TXTANOENTRADA').fill('1990');
                await page.locator('#TXTMESSAIDA').fill('12');
                await page.locator('#TXTANOSAIDA').fill('1991');
                await page.locator('#CMBCARGO + .select2 .select2-selection').click();
                await evento(page, alertas, () => page.locator('.select2-results__option', { hasText: '---Outros---' }).click());
                await page.locator('#TXTNOMEOUTROCARGO').fill('Ajudante');
                await page.locator('#TXTDESCRICAO').fill('Fornos.');
                assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()),
                    ['A experiência não pode começar antes dos 14 anos do candidato (06/2009)']);
                assert.doesNotMatch(await page.locator('#DBGEXPERIENCIAS').innerText(), /Olaria/);
                // From the month of the 14th birthday it is taken.
                await page.locator('#TXTMESENTRADA').fill('6');
                await page.locator('#TXTANOENTRADA').fill('2009');
                await page.locator('#TXTANOSAIDA').fill('2009');
                assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKADICIONAR').click()), []);
                assert.match(await page.locator('#DBGEXPERIENCIAS').innerText(), /Olaria Antiga/);
                assert.deepEqual(await evento(page, alertas, () => page.locator('#LNKCONTINUAR').click()), []);
                assert.equal(doCandidato("select string_agg(entradaMes || '/' || entradaAno, ',') from cand_experiencias " +
                    "where idCandidato = $CAND and nomeEmpresa = 'Olaria Antiga'"), '6/2009');
                await fechar();
            } finally {
                doCandidato(`update candidatos set dataNascimento = '${nascimento}' where id = $CAND`);
            }
        });
});
