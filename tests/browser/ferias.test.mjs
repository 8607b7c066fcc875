// Vacation receipts in chromium on the demo company, logged in through the login page with the printed logins: the
// employee prints his split receipt and the manager, on his own employee page, his own (split as well when his rest
// ran into the next month), each shown in the
// PDF viewer with its lines, totals and the net amount in words, and logged once; on the team page the manager prints
// one vacation and "Visualizar todos" and comes back to the same choices.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComPerfil, pdfDoVisualizador, textoPdf } from './support/sessao.mjs';

describe('recibos de férias na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) => ambiente.sql(comando);

    // A browser logged in with the printed login of that profile; fails on any script error of the pages, and on any
    // alert: no print alerts anything, a message would be a failure the viewer then never shows.
    const entrar = (perfil) => entrarComPerfil(ambiente, perfil, { semAlertas: true });

    // Clicks what prints and answers, as text, the PDF the viewer that follows shows.
    const imprimir = async (page, clicar) => textoPdf(await pdfDoVisualizador(page, clicar));

    async function imprimirProprio(page) {
        await page.locator('#LNKMENURELRECIBOFERIAS').click();
        const link = page.locator('#DBGRECIBOFERIAS a:not([disabled])').first();
        await link.waitFor();
        return imprimir(page, () => link.click());
    }

    test('o colaborador imprime o recibo partido e a emissão fica registrada', { timeout: 120000 }, async () => {
        const { page, erros, alertas, fechar } = await entrar('Colaborador (equipe Produção)');
        const texto = await imprimirProprio(page).catch(async (e) => {
            throw new Error(e.message + [...erros, ...alertas].join('|') + (await page.content()));
        });
        for (const trecho of ['Recibo de Férias', ambiente.login('Colaborador (equipe Produção)').nome, 'Férias',
            '1/3 de férias', 'INSS sobre férias', 'Líquido do mês', 'Valor líquido', 'Reais', 'Recebi de'])
            assert.ok(texto.includes(trecho), trecho + '\n' + texto);
        const login = ambiente.login('Colaborador (equipe Produção)').login;
        assert.equal(sql("select count(*) || chave from log_emissao_comprovantes l join pessoas p on p.id = l.idPessoa " +
            `where l.rotina = 'FERIAS' and p.cpf = '${login}' group by chave`),
            '1' + sql(`select f.id from ferias f join pessoas p on p.id = f.idPessoa where p.cpf = '${login}' and ` +
                "f.calculoPartido = '1' order by f.dataInicioAquisicao desc limit 1"));
        await page.locator('#LNKVOLTAR').click();
        await page.locator('#DBGRECIBOFERIAS').waitFor();
        await fechar();
    });

    test('o gestor imprime o próprio recibo na área do colaborador, cada mês à parte se o descanso passou do mês',
        { timeout: 120000 }, async () => {
            const { page, fechar } = await entrar('Gestor (2 equipes)');
            const texto = await imprimirProprio(page);
            for (const trecho of ['Recibo de Férias', ambiente.login('Gestor (2 equipes)').nome, 'INSS sobre férias',
                'IRRF sobre férias', 'Totais', 'Valor líquido', 'Reais', 'Comunicamos'])
                assert.ok(texto.includes(trecho), trecho + '\n' + texto);
            const login = ambiente.login('Gestor (2 equipes)').login;
            const partida = sql("select count(*) from ferias f join pessoas p on p.id = f.idPessoa where p.cpf = " +
                `'${login}' and f.idProcesso is not null and date_trunc('month', f.dataFimGozo) > ` +
                "date_trunc('month', f.dataInicioGozo) and f.dataInicioAquisicao = (select max(x.dataInicioAquisicao) " +
                "from ferias x where x.idPessoa = f.idPessoa and x.idProcesso is not null)") === '1';
            assert.equal(texto.includes('Líquido do mês'), partida, texto);
            await fechar();
        });

    test('o gestor imprime um recibo da equipe e "Visualizar todos", e volta às mesmas escolhas',
        { timeout: 120000 }, async () => {
            const { page, fechar } = await entrar('Gestor (2 equipes)');
            const registros = sql('select count(*) from log_emissao_comprovantes');
            await page.locator('#LNKGESTOR').click();
            await page.locator('#LNKMENURELRECIBOFERIASEQUIPE').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            const competencia = await page.locator('#CMBPERIODOS option:checked').innerText();
            const nome = page.locator('#GRIDRECIBOFERIAS td:nth-child(2) a:not([disabled])').first();
            const colaborador = await nome.innerText();
            const um = await imprimir(page, () => nome.click());
            assert.ok(um.includes('Recibo de Férias'), um);
            assert.ok(um.toUpperCase().includes(colaborador), colaborador + '\n' + um);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            assert.equal(await page.locator('#CMBPERIODOS option:checked').innerText(), competencia);

            const todos = await imprimir(page, () => page.locator('#LNKVISUALIZARTODOS').click());
            assert.ok(todos.includes('Recibo de Férias'), todos);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            assert.equal(await page.locator('#CMBPERIODOS option:checked').innerText(), competencia);
            // The manager's prints are not the employee's issues.
            assert.equal(sql('select count(*) from log_emissao_comprovantes'), registros);
            await fechar();
        });
});
