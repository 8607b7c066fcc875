// The time-clock pages in chromium on the demo company: the employee punches the clock from the browser (a double
// click registers one punch), and the manager's irregularities page takes at most 60 days.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';

describe('páginas do ponto na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) =>
        execFileSync('psql', ['-qAt', '-c', `set search_path = ${ambiente.empresa.schema}; ${comando}`])
            .toString().trim();

    // A new browser context that keeps the alerts it accepted and fails, when closed, on any script error.
    async function abrir() {
        const context = await ambiente.navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        const alertas = [];
        page.on('pageerror', (e) => erros.push(e.message));
        page.on('dialog', async (d) => {
            alertas.push(d.message());
            await d.accept();
        });
        return {
            page,
            alertas,
            async fechar() {
                assert.deepEqual(erros, []);
                await context.close();
            },
        };
    }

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
            await esperarServidor(page);
            await page.waitForTimeout(500);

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
            await page.waitForTimeout(300);
            assert.equal(alertas.includes(limite), recusa, `${dias} dias: ${alertas.join(' | ')}`);
            if (!recusa) assert.deepEqual(alertas, []);
        }
        await fechar();
    });
});
