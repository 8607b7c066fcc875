// Passwords on the demo company in chromium, as employees and a candidate meet them. A password is stored scrambled,
// longer than typed, in a column of its own length: the employee's holds 26 typed characters, the candidate's 15. The
// change pages (the forced first change, "Alterar Senha") and the résumé name that limit, their boxes take one
// character more so that a longer password meets the message, and nothing is cut or fails unsaid. The forced change
// refuses the company's default password as the new one. "Esqueceu sua senha?" says that a link was sent.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { empresaDemoDoBloco, entrarColaborador, portaLivre } from './support/servidor.mjs';
import { abrirPassoDoCurriculo, aguardarResposta, entrarComPerfil, novaNavegacao } from './support/sessao.mjs';
import { aguardarMensagemQue, mensagensDoContexto } from './support/vigia.mjs';

const LIMITE_COLABORADOR = 'A senha deve ter no máximo 26 caracteres.';
const LIMITE_CANDIDATO = 'A senha deve ter no máximo 15 caracteres.';

// A password of `n` characters that the demo's rule takes (8 or more, with a digit), accented letters among them.
const senhaDe = (n) => ('Ação' + '1234567890'.repeat(4)).slice(0, n);

// Clicks the button and answers the messages its answer showed.
async function mensagensDe(page, alertas, botao) {
    alertas.length = 0;
    await aguardarResposta(page, () => page.locator(botao).click());
    return [...alertas];
}

// Types the password into both boxes key by key, as a person types (a box's own limit applies), over what they held.
async function digitarSenhas(page, senha) {
    for (const caixa of ['#TXTSENHA', '#TXTCONFIRMARSENHA']) {
        await page.locator(caixa).fill('');
        await page.locator(caixa).pressSequentially(senha);
    }
}

// The reminder's link is built from the portal's configured address: the test's server gets one, on a port chosen
// before it starts.
const porta = await portaLivre();

describe('senhas na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex', {
        porta,
        preparar(a) {
            const texto = readFileSync(a.empresa.config, 'utf8');
            const web = `[web]\nurlBase=http://127.0.0.1:${porta}\n`;
            writeFileSync(a.empresa.config, texto.includes('[web]\n') ? texto.replace('[web]\n', web) : `${texto}\n${web}`);
        },
    });
    const sql = (comando) => ambiente.sql(comando);

    test('a troca forçada nomeia o limite, recusa a senha padrão e uma senha maior que a coluna, e grava 26 caracteres',
        { timeout: 120000 }, async () => {
            const l = ambiente.login('Colaborador (senha padrão)');
            const pessoa = `from pessoas where cpf = '${l.login}'`;
            const { page, alertas, fechar } = await novaNavegacao(ambiente);
            await entrarColaborador(page, ambiente.servidor.url, l);
            await page.locator('#TXTCONFIRMARSENHA').waitFor();
            assert.equal((await page.locator('#tamanho-max-senha').innerText()).trim(), LIMITE_COLABORADOR);

            // The default password again is no change.
            await digitarSenhas(page, l.senha);
            assert.deepEqual(await mensagensDe(page, alertas, '#LNKSALVAR'),
                ['A nova senha não pode ser a senha padrão. Informe uma senha diferente.']);
            assert.equal(sql(`select portal_dataAltSenha is null ${pessoa}`), 't');

            // 28 keys typed: the boxes keep 27, and the page says why that is too long instead of failing.
            await digitarSenhas(page, senhaDe(28));
            assert.equal(await page.locator('#TXTSENHA').inputValue(), senhaDe(27));
            assert.deepEqual(await mensagensDe(page, alertas, '#LNKSALVAR'), [LIMITE_COLABORADOR]);
            assert.equal(sql(`select portal_dataAltSenha is null ${pessoa}`), 't');

            // 26 characters are stored, and the employee is logged in with them.
            await digitarSenhas(page, senhaDe(26));
            assert.deepEqual(await mensagensDe(page, alertas, '#LNKSALVAR'), ['Senha cadastrada com sucesso!']);
            await page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
            assert.equal(sql(`select (portal_dataAltSenha is not null) || ';' || length(portal_senha) ${pessoa}`),
                'true;35');
            await fechar();
        });

    test('"Alterar Senha" nomeia o limite e recusa uma senha maior que a coluna', { timeout: 120000 }, async () => {
        const l = ambiente.login('Colaborador (Recursos Humanos)');
        const pessoa = `from pessoas where cpf = '${l.login}'`;
        const antes = sql(`select portal_senha ${pessoa}`);
        const { page, alertas, fechar } = await entrarComPerfil(ambiente, 'Colaborador (Recursos Humanos)');
        await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Alterar Senha' }).click());
        await page.locator('#TXTCONFIRMARSENHA').waitFor();
        assert.equal((await page.locator('#tamanho-max-senha').innerText()).trim(), LIMITE_COLABORADOR);
        await digitarSenhas(page, senhaDe(27));
        assert.deepEqual(await mensagensDe(page, alertas, '#LNKSALVAR'), [LIMITE_COLABORADOR]);
        assert.equal(sql(`select portal_senha ${pessoa}`), antes);
        await fechar();
    });

    test('o currículo nomeia o limite do candidato, recusa 16 caracteres com a mensagem e a senha de 15 entra',
        { timeout: 120000 }, async () => {
            const l = ambiente.login('Candidato');
            const candidato = `from candidatos where cpf = '${l.login}'`;
            const antes = sql(`select portal_senha ${candidato}`);
            const { page, alertas, fechar } = await abrirPassoDoCurriculo(ambiente, 'Dados pessoais');
            assert.equal((await page.locator('#tamanho-max-senha').innerText()).trim(), LIMITE_CANDIDATO);

            // Seventeen keys: the boxes keep 16, which the step refuses naming the limit; nothing is stored.
            await digitarSenhas(page, senhaDe(17));
            assert.equal(await page.locator('#TXTSENHA').inputValue(), senhaDe(16));
            assert.deepEqual(await mensagensDe(page, alertas, '#LNKCONTINUAR'), [LIMITE_CANDIDATO]);
            await page.getByRole('heading', { name: 'Dados pessoais', exact: true }).waitFor();
            assert.equal(sql(`select portal_senha ${candidato}`), antes);

            // Fifteen are stored as typed: the candidates' login takes them.
            await digitarSenhas(page, senhaDe(15));
            assert.deepEqual(await mensagensDe(page, alertas, '#LNKCONTINUAR'), []);
            await page.getByRole('heading', { name: 'Endereço', exact: true }).waitFor();
            assert.notEqual(sql(`select portal_senha ${candidato}`), antes);
            await fechar();

            const novo = await novaNavegacao(ambiente);
            await novo.page.goto(ambiente.servidor.url + '/');
            await novo.page.getByText('Portal do Candidato').click();
            await novo.page.getByPlaceholder('Digite o CPF').fill(l.login);
            await novo.page.getByPlaceholder('Digite sua senha').pressSequentially(senhaDe(15));
            await aguardarResposta(novo.page, () => novo.page.locator('#LNKLOGIN').click());
            await novo.page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
            assert.deepEqual(novo.alertas, []);
            await novo.fechar();
        });

    test('"Esqueceu sua senha?" diz que um link foi enviado', { timeout: 60000 }, async () => {
        const l = ambiente.login('Colaborador (equipe Produção)');
        const email = sql(`select emailEmpresa from pessoas where cpf = '${l.login}' and inativo = '0' and ` +
            `emailEmpresa is not null limit 1`);
        const { page, fechar } = await novaNavegacao(ambiente);
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        await aguardarResposta(page, () => page.getByText('Esqueceu sua senha?').click());
        await page.locator('#TXTCPF').pressSequentially(l.login);
        await page.locator('#TXTEMAIL').fill(email);
        // The answer opens the login page, which shows the message.
        const desde = mensagensDoContexto(page.context()).completas.length;
        await page.locator('#LNKENVIAR').click();
        assert.equal((await aguardarMensagemQue(page, () => true, desde)).texto,
            'Solicitação de senha enviada com sucesso. Será enviado um e-mail com um link para você cadastrar uma ' +
            'nova senha.');
        assert.equal(sql(`select count(*) from portal_tokens_senha where tipoUsuario = 'COL' and idUsuario in ` +
            `(select id from pessoas where cpf = '${l.login}')`), '1');
        await fechar();
    });
});
