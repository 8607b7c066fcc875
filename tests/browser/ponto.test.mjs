// The time-clock pages in chromium on the demo company: the employee punches the clock from the browser (a double
// click registers one punch), reads his mirror of the newest released period, filters its absences and prints it;
// the manager's irregularities page takes at most 60 days; both mirrors fit their box at 1280 px and show a night
// worker's night hours.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';
import { aguardarResposta, entrarComoGestor, novaNavegacao, pdfDoVisualizador, textoPdf } from './support/sessao.mjs';
import { aguardarMensagemCom, aguardarMensagens } from './support/vigia.mjs';

describe('páginas do ponto na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) =>
        execFileSync('psql', ['-qAt', '-c', `set search_path = ${ambiente.empresa.schema}; ${comando}`])
            .toString().trim();

    const abrir = () => novaNavegacao(ambiente);

    const esperarServidor = (page) =>
        page.waitForFunction(() => !document.documentElement.classList.contains('qx-ocupado'));

    test('um duplo clique em "Efetuar Batimento" registra um batimento, pela web, e volta à home', { timeout: 90000 },
        async () => {
            const { page, alertas, fechar } = await abrir();
            const login = ambiente.logins.find((l) => l.perfil === 'Colaborador (equipe Produção)');
            await entrarColaborador(page, ambiente.servidor.url, login);
            // The CPF has two registrations; the login opens one of them.
            const registros = sql(`select id from pessoas where cpf = '${login.login}'`).split('\n');
            const antes = Number(sql('select max(id) from pt_batimentos') || 0);

            await page.getByText('Batimento de ponto').first().click();
            await page.locator('#LNKEFETUARBATIMENTO').waitFor();
            assert.match(await page.locator('body').innerText(), new RegExp(login.nome, 'i'));
            await page.locator('#LNKEFETUARBATIMENTO').dblclick();
            await page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
            // The answer of the second click, if the page sent one, is in before the network rests.
            await aguardarMensagemCom(page, /Batimento registrado com sucesso\./);
            await page.waitForLoadState('networkidle');
            await esperarServidor(page);
            await aguardarMensagens(page);

            const sucesso = alertas.filter((a) => a.includes('Batimento registrado com sucesso.'));
            assert.equal(sucesso.length, 1, alertas.join(' | '));
            assert.match(sucesso[0], /Hora do batimento: \d{2}\/\d{2}\/\d{4} \d{2}:\d{2}$/);
            assert.equal((sucesso[0].match(/Hora do batimento/g) ?? []).length, 1);
            const novos = sql(`select idpessoa, info_usuario, origem, to_char(databatimento, 'DD/MM/YYYY') || ' ' ||
                to_char(horabatimento, 'HH24:MI') from pt_batimentos where id > ${antes}`).split('\n');
            assert.equal(novos.length, 1, novos.join('\n'));
            const [idPessoa, ...resto] = novos[0].split('|');
            assert.ok(registros.includes(idPessoa), `${idPessoa} não é de ${login.login}`);
            assert.deepEqual(resto, ['1', 'W', sucesso[0].split('Hora do batimento: ')[1]]);
            await fechar();
        });

    test('a data e hora atual da página de batimento avança sozinha', { timeout: 90000 }, async () => {
        const { page, fechar } = await abrir();
        const login = ambiente.logins.find((l) => l.perfil === 'Colaborador (equipe Produção)');
        await entrarColaborador(page, ambiente.servidor.url, login);
        await page.getByText('Batimento de ponto').first().click();
        const relogio = page.locator('#LBLHORAATUALSERVIDOR');
        await relogio.waitFor();
        const formato = /^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/;
        const inicial = await relogio.innerText();
        assert.match(inicial, formato);
        await page.waitForFunction(
            (antes) => document.getElementById('LBLHORAATUALSERVIDOR').textContent.trim() !== antes, inicial);
        assert.match(await relogio.innerText(), formato);
        await fechar();
    });

    test('a consulta de irregularidades aceita 60 dias e recusa 61', { timeout: 90000 }, async () => {
        const { page, alertas, fechar } = await abrir();
        await entrarColaborador(page, ambiente.servidor.url, ambiente.logins.find((l) => l.perfil.startsWith('Gestor')));
        await page.locator('#LNKGESTOR').click();
        await page.locator('#LNKMENUHOMEGESTOR').waitFor();
        await page.locator('#LNKMENUIRREGULARIDADESEQUIPE').click();
        await page.locator('#LNKPROCESSAR').waitFor();
        const dia = (atras) => sql(`select to_char(current_date - ${atras}, 'DD/MM/YYYY')`);
        const limite = 'Período filtrado excede o limite de 60 dias';
        for (const [dias, recusa] of [[60, false], [61, true]]) {
            alertas.length = 0;
            // Typed as a user does: the date picker keeps a value set without key presses.
            for (const [campo, valor] of [['#TXTDATAINICIAL', dia(dias - 1)], ['#TXTDATAFINAL', dia(0)]]) {
                await page.locator(campo).fill('');
                await page.locator(campo).pressSequentially(valor);
            }
            await page.locator('#LNKPROCESSAR').click();
            await esperarServidor(page);
            await aguardarMensagens(page);
            assert.equal(alertas.includes(limite), recusa, `${dias} dias: ${alertas.join(' | ')}`);
            if (!recusa) assert.deepEqual(alertas, []);
        }
        await fechar();
    });

    test('o espelho do colaborador abre no último período liberado, filtra as faltas e imprime', { timeout: 120000 },
        async (t) => {
            const { page, alertas, fechar } = await abrir();
            const login = ambiente.logins.find((l) => l.perfil === 'Colaborador (equipe Produção)');
            await entrarColaborador(page, ambiente.servidor.url, login);
            // The periods released on the portal of the punch groups of the employee's registrations, newest first,
            // each with the days of his mirror that have an absence (irregularity 8).
            const periodos = sql(`select distinct pe.datainicio, to_char(pe.datainicio, 'DD/MM/YYYY'),
                to_char(pe.datafim, 'DD/MM/YYYY'), c.mes, c.ano, (select count(*) from pt_espelhoponto e
                where e.idpessoa = p.id and e.dataponto between pe.datainicio and pe.datafim
                and e.irregularidade & 256 = 256) from pt_periodos pe
                join competencias c on c.id = pe.idcompetencia
                join pt_grupos_batimentos_pessoas gp on gp.idgrupobatimento = pe.idgrupobatimento
                join pessoas p on p.id = gp.idpessoa where p.cpf = '${login.login}' and pe.liberadoportal = '1'
                order by pe.datainicio desc`).split('\n').map((l) => l.split('|').slice(1));

            await page.getByText('Espelho de ponto').first().click();
            await page.locator('#DBGESPELHOPONTO').waitFor();
            assert.equal(await page.locator('#LBLDATAINICIO').innerText(), periodos[0][0]);
            assert.equal(await page.locator('#LBLDATAFIM').innerText(), periodos[0][1]);
            assert.ok((await page.locator('#DBGESPELHOPONTO tbody tr').count()) >= 1);

            // The newest period with an absence (the current one may have none yet).
            const comFalta = periodos.find((p) => Number(p[4]) > 0);
            if (!comFalta) {
                // The demo's story may leave this employee without a missed day in any released period; the absence
                // filter and the totals have nothing to show then.
                t.skip('nenhuma falta nos períodos liberados da demonstração');
                await fechar();
                return;
            }
            if (comFalta !== periodos[0]) {
                const meses = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto',
                    'Setembro', 'Outubro', 'Novembro', 'Dezembro'];
                const rotulo = `${meses[Number(comFalta[2]) - 1]}/${comFalta[3]}`;
                const valor = await page.locator('#DBLOOKUPCOMBOBOXPERIODO option', { hasText: rotulo })
                    .getAttribute('value');
                await page.locator('#DBLOOKUPCOMBOBOXPERIODO').selectOption(valor);
                await page.waitForFunction((d) => document.querySelector('#LBLDATAINICIO')?.innerText === d,
                    comFalta[0]);
            }
            const dias = await page.locator('#DBGESPELHOPONTO tbody tr').allInnerTexts();
            assert.ok(dias.length > Number(comFalta[4]), dias.join('\n'));
            for (const total of ['#LBLTOTALHORASTRAB', '#LBLTOTALFALTAS'])
                assert.match(await page.locator(total).innerText(), /^\s*\d{2,}:[0-5]\d$/);
            assert.notEqual((await page.locator('#LBLTOTALHORASTRAB').innerText()).trim(), '00:00');
            assert.notEqual((await page.locator('#LBLTOTALFALTAS').innerText()).trim(), '00:00');
            assert.ok(await page.locator('#DBLBANCOHORAS').isVisible(), 'sem o resumo do banco de horas');
            assert.match(await page.locator('#DBLBANCOHORAS').innerText(), /Saldo/i);

            // Only the absence days stay.
            const falta = await page.locator('#CMBIRREGULARIDADE option', { hasText: /^Falta$/ }).getAttribute('value');
            await page.locator('#CMBIRREGULARIDADE').selectOption(falta);
            await page.waitForFunction((n) => document.querySelectorAll('#DBGESPELHOPONTO tbody tr').length === n,
                Number(comFalta[4]));
            for (const dia of await page.locator('#DBGESPELHOPONTO tbody tr').allInnerTexts())
                assert.match(dia, /Falta/, dia);

            // The print opens the viewer; the PDF holds the person's name.
            const pdf = await pdfDoVisualizador(page, () => page.locator('#LNKIMPRIMIRESPELHO').click());
            const texto = textoPdf(pdf);
            assert.ok(texto.toUpperCase().includes(login.nome.toUpperCase()), login.nome + '\n' + texto);
            await fechar();
        });

    // What a user sees of the mirror's table in its box: how far it overflows the box, the cells of the last visible
    // column that end past the box or cut their text, and the values of the column of that header.
    const tabelaNaCaixa = (page, titulo) => page.evaluate((titulo) => {
        const tabela = document.querySelector('#DBGESPELHOPONTO');
        const caixa = tabela.closest('.table-responsive');
        const borda = caixa.getBoundingClientRect();
        const visiveis = (tr) => [...tr.children].filter((c) => c.getClientRects().length > 0);
        const linhas = [...tabela.querySelectorAll('tr')];
        const cortadas = linhas.map((tr) => visiveis(tr).pop()).filter((c) => c && (
            c.getBoundingClientRect().right > borda.right + 0.5 || c.scrollWidth > c.clientWidth))
            .map((c) => c.textContent.trim());
        const coluna = visiveis(tabela.querySelector('tr')).findIndex((c) => c.textContent.trim() === titulo);
        return {
            excesso: caixa.scrollWidth - caixa.clientWidth,
            foraDaPagina: borda.right > document.documentElement.clientWidth + 0.5,
            cortadas,
            coluna,
            valores: linhas.slice(1).map((tr) => visiveis(tr)[coluna]?.textContent.trim() ?? ''),
        };
    }, titulo);

    const conferirEspelho = async (page, quem) => {
        const t = await tabelaNaCaixa(page, 'Adic. not.');
        assert.ok(t.excesso <= 0 && !t.foraDaPagina, `${quem}: a tabela passa ${t.excesso} px da caixa`);
        assert.deepEqual(t.cortadas, [], `${quem}: última coluna cortada`);
        assert.ok(t.coluna > 0, `${quem}: sem a coluna "Adic. not."`);
        assert.ok(t.valores.some((v) => /^\d{2}:\d{2}$/.test(v) && v !== '00:00'),
            `${quem}: nenhuma hora noturna em ${t.valores.join(' ')}`);
    };

    test('os dois espelhos cabem na caixa a 1280 px e mostram as horas noturnas de quem trabalha à noite',
        { timeout: 180000 }, async () => {
            // A night worker of a team of the printed manager, with a single registration and night hours in this
            // month's mirror; his password is in the load's list of every login.
            const gestor = ambiente.logins.find((l) => l.perfil.startsWith('Gestor'));
            const [cpf, nome] = sql(`select p.cpf, p.nome from pessoas p join pt_pessoas_escalas s on
                s.idpessoa = p.id and s.codescala = 'REVN' where p.id in (select ev.id from equipes_v ev join pessoas g
                on g.id = ev.idgestor where g.cpf = '${gestor.login}' and ev.id <> ev.idgestor) and
                (select count(*) from pessoas x where x.cpf = p.cpf) = 1 and exists (select 1 from pt_espelhoponto e
                where e.idpessoa = p.id and e.dataponto >= date_trunc('month', current_date - 1) and
                to_char(e.qtdhorasadicnoturno, 'HH24:MI') <> '00:00') order by p.id limit 1`).split('|');
            assert.ok(cpf, 'nenhum trabalhador noturno com horas noturnas na equipe do gestor');
            const logins = readFileSync(join(dirname(ambiente.empresa.config),
                `demo-logins-${ambiente.empresa.schema}.txt`), 'utf8').split('\n');
            const senha = logins.find((l) => new RegExp(`\\s${cpf}\\s+\\S+\\s*$`).test(l)).trim().split(/\s+/).pop();

            const colaborador = await abrir();
            await colaborador.page.setViewportSize({ width: 1280, height: 800 });
            await entrarColaborador(colaborador.page, ambiente.servidor.url, { login: cpf, senha });
            await colaborador.page.getByText('Espelho de ponto').first().click();
            await colaborador.page.locator('#DBGESPELHOPONTO tbody tr').first().waitFor();
            await conferirEspelho(colaborador.page, 'espelho do colaborador');
            await colaborador.fechar();

            const equipe = await entrarComoGestor(ambiente);
            const { page } = equipe;
            await page.setViewportSize({ width: 1280, height: 800 });
            await page.locator('#LNKMENUESPELHOPONTOEQUIPE').click();
            await page.locator('#CMBPESSOAS').waitFor({ state: 'attached' });
            // His team may not be the one the page opens on.
            const equipes = await page.locator('#CMBEQUIPES option').evaluateAll((os) => os.map((o) => o.value));
            for (const e of equipes) {
                if ((await page.locator('#CMBPESSOAS option', { hasText: nome }).count()) > 0) break;
                await aguardarResposta(page, () => page.locator('#CMBEQUIPES').selectOption(e));
            }
            const valor = await page.locator('#CMBPESSOAS option', { hasText: nome }).getAttribute('value');
            await aguardarResposta(page, () => page.locator('#CMBPESSOAS').selectOption(valor));
            await page.locator('#DBGESPELHOPONTO tbody tr').first().waitFor();
            await conferirEspelho(page, 'espelho da equipe');
            await equipe.fechar();
        });
});
