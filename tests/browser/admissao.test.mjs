// The admission complement in chromium on the demo company: the printed hired candidate opens "Completar cadastro",
// changes his photo, fills the address with a geographic area, his documents, adds a dependant and a pensioner paid
// through a bank's agency, concludes and reads the alert. The test's company is flagged as the production database
// and its SMTP settings name the test's SMTP sink, which must then hold the checklist e-mail to the process's
// responsible. axe-core checks the first step and the dependants step.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { png } from './support/arquivos.mjs';
import { textosCortados } from './support/cortes.mjs';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, digitarDatas, novaNavegacao, violacoes } from './support/sessao.mjs';
import { cabecalho, iniciarSmtp, textoBase64 } from './support/smtp.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

describe('complemento de cadastro do candidato contratado', () => {
    let smtp = null;
    // Before the server starts: it reads at start whether its database is the production one.
    const ambiente = empresaDemoDoBloco('TWebIndex', {
        preparar: async (a) => {
            smtp = await iniciarSmtp();
            a.sql(`update configuracoes set SchemaProducao = upper('${a.empresa.schema}'), ` +
                `SMTP_servidor = '127.0.0.1', SMTP_porta = ${smtp.porta}, SMTP_requerAutenticacao = '0'`);
        },
    });
    after(async () => smtp?.parar());
    const daPessoa = (sql) => ambiente.sql(sql.replaceAll('$PESSOA', "(select id from pessoas where tipoPessoa = 'C')"));

    test('o contratado completa os cinco passos e conclui', { timeout: 300000 }, async () => {
        const { page, fechar, alertas } = await novaNavegacao(ambiente);
        const { login, senha } = ambiente.login('Candidato contratado');
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Candidato').click();
        await page.getByPlaceholder('Digite o CPF').fill(login);
        await page.getByPlaceholder('Digite sua senha').fill(senha);
        await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
        // At 1280 px every state's name fits in its select and every label in its column, on each step.
        await page.setViewportSize({ width: 1280, height: 800 });
        const cortes = {};
        const estados = ['CMBESTADOORIGEM', 'CMBESTADOENDERECO', 'CMBESTADORG', 'CMBESTADOCTPS', 'CMBESTADO'];
        const lerCortes = async (passo) => { cortes[passo] = await textosCortados(page, { todasAsOpcoes: estados }); };
        await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Completar cadastro' }).click());
        await page.locator('#TXTNATURAL').waitFor();
        const achados = { dadosPessoais: await violacoes(page) };
        await lerCortes('dadosPessoais');

        // A new photo, written with the step.
        const fotoAntes = daPessoa('select md5(foto) from pessoas_fotos where idPessoa = $PESSOA');
        await aguardarResposta(page, () => page.setInputFiles('#ABRIRARQUIVO_INPUT',
            { name: 'FOTO.PNG', mimeType: 'image/png', buffer: png(60, 80, [200, 30, 30]) }));
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#TXTEMAILPESSOAL').waitFor();
        await lerCortes('endereco');
        assert.notEqual(daPessoa('select md5(foto) from pessoas_fotos where idPessoa = $PESSOA'), fotoAntes);

        // The address with an area of his state.
        await aguardarResposta(page, () => page.selectOption('#CMBLOOKUPAREAGEOGRAFICA',
            { label: 'Região Metropolitana de Campinas' }));
        await page.locator('#TXTCOMPLEMENTO').fill('Apto 12');
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#TXTHABVALIDADE').waitFor();
        assert.equal(daPessoa("select a.nome || '|' || p.end_complemento from pessoas p join tabela_areasGeograficas a " +
            'on a.id = p.idAreaGeografica where p.id = $PESSOA'), 'Região Metropolitana de Campinas|Apto 12');

        // The documents. Data HR would refuse is refused, each with its message and nothing stored: an identity card
        // issued before the holder was born, a first driving licence at 16, a PIS whose check digit is wrong.
        await lerCortes('documentos');
        const [dia, mes, ano] = daPessoa("select to_char(dataNascimento, 'DD/MM/YYYY') from pessoas where id = $PESSOA")
            .split('/').map(Number);
        const data = (d, m, a) => new Date(Date.UTC(a, m - 1, d)).toISOString().slice(0, 10).split('-').reverse().join('/');
        const nasceu = data(dia, mes, ano);
        const documentos = () => daPessoa("select coalesce(habilitacao_numero, '-') || '|' || " +
            "coalesce(habilitacao_dataValidade::date::text, '-') || '|' || coalesce(habilitacao_dataPrimeira::date::text, '-') || " +
            "'|' || coalesce(habilitacao_dataEmissao::date::text, '-') || '|' || coalesce(rg_dataEmissao::date::text, '-') || " +
            "'|' || coalesce(nullif(pis, ''), '-') from pessoas where id = $PESSOA");
        const antes = documentos();
        await page.locator('#TXTCTPSNUMERO').fill('1234567');
        await page.locator('#TXTHABNUMERO').fill('99887766');
        await page.locator('#TXTHABCATEGORIA').fill('B');
        const validos = { TXTDATAEMISSAO: data(dia, mes, ano + 20), TXTHABDATAEMISSAO: '10/03/2020', TXTHABVALIDADE: '10/03/2030',
            TXTHABDATAPRI: data(dia, mes, ano + 18) };
        const escapar = (t) => new RegExp(t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
        for (const [campos, pis, mensagem] of [
            [{ TXTDATAEMISSAO: data(dia, mes, ano - 1) }, '12345678919',
                `Data de emissão da identidade não pode ser anterior ao nascimento do titular (${nasceu})`],
            [{ TXTHABDATAPRI: data(dia, mes, ano + 16) }, '12345678919',
                `Data da 1ª habilitação não pode ser anterior aos 18 anos do titular (${data(dia, mes, ano + 18)})`],
            [{}, '12345678918', 'PIS/PASEP inválido: o dígito verificador não confere com o número'],
        ]) {
            await digitarDatas(page, { ...validos, ...campos });
            await page.locator('#TXTPIS').fill(pis);
            const recusa = aguardarMensagemCom(page, escapar(mensagem));
            await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
            await recusa;
            assert.ok(await page.locator('#TXTHABVALIDADE').isVisible(), mensagem);
            assert.equal(documentos(), antes, mensagem);
        }
        await digitarDatas(page, validos);
        await page.locator('#TXTPIS').fill('12345678919');
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#CMBGRAUPARENTESCO').waitFor();
        const iso = (d) => d.split('/').reverse().join('-');
        assert.equal(documentos(), `99887766|2030-03-10|${iso(validos.TXTHABDATAPRI)}|2020-03-10|` +
            `${iso(validos.TXTDATAEMISSAO)}|12345678919`, alertas.join(' | '));

        // A dependant, added to the two stored; a parent younger than the candidate, one born 16 months before him and
        // a child born 7 months after him are refused and not listed.
        achados.dependentes = await violacoes(page);
        await lerCortes('dependentes');
        const paiAntes = `Pai ou mãe deve ter nascido pelo menos 12 anos antes do titular (${nasceu})`;
        for (const [nome, grau, nascimento, mensagem] of [
            ['Pai Menino', '4 - Pais', '05/06/2015', paiAntes],
            ['Pai Quase Gemeo', '4 - Pais', data(dia, mes - 16, ano), paiAntes],
            ['Filho Quase Gemeo', '1 - Filho(a)', data(dia, mes + 7, ano),
                `Filho(a) deve ter nascido pelo menos 12 anos depois do titular (${nasceu})`],
        ]) {
            await page.locator('#TXTNOME').fill(nome);
            await page.selectOption('#CMBGRAUPARENTESCO', { label: grau });
            await digitarDatas(page, { TXTDATANASCIMENTO: nascimento });
            const recusa = aguardarMensagemCom(page, escapar(mensagem));
            await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
            await recusa;
            assert.doesNotMatch(await page.locator('#DBGDEPENDENTES').innerText(), new RegExp(nome));
        }
        await page.locator('#TXTNOME').fill('Clara Nova');
        await page.selectOption('#CMBGRAUPARENTESCO', { label: '1 - Filho(a)' });
        await digitarDatas(page, { TXTDATANASCIMENTO: '05/06/2022' });
        await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
        assert.match(await page.locator('#DBGDEPENDENTES').innerText(), /Clara Nova/, alertas.join(' | '));
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#CMBLOOKUPBANCOS').waitFor();
        assert.equal(daPessoa('select count(*) from pessoas_dependentes where idPessoa = $PESSOA'), '3');

        // A pensioner paid through an agency of the bank chosen.
        await lerCortes('pensionistas');
        assert.deepEqual(cortes, { dadosPessoais: [], endereco: [], documentos: [], dependentes: [], pensionistas: [] });
        await page.locator('#TXTNOME').fill('Joana Pensionista');
        await aguardarResposta(page, () => page.selectOption('#CMBLOOKUPBANCOS', { label: 'Banco Bradesco' }));
        await page.selectOption('#CMBLOOKUPAGENCIAS', { label: 'Cambuí' });
        await page.locator('#TXTCONTACORRENTE').fill('55443');
        await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
        assert.match(await page.locator('#DBGPENSIONISTAS').innerText(), /Joana Pensionista/);

        // "Concluir": written, the checklist mailed to the responsible of his process, and the alert that says so.
        const alerta = aguardarMensagemCom(page, /Seu cadastro foi complementado com sucesso/);
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        assert.equal(await alerta, 'Seu cadastro foi complementado com sucesso e um email foi enviado ao responsável');
        const [paraEmpresa, pessoal] = daPessoa("select r.emailEmpresa || '|' || r.email from pessoas r join " +
            'sel_processos s on s.idPessoaResponsavel = r.id join pessoas c on c.idProcessoSelecao = s.id where ' +
            'c.id = $PESSOA').split('|');
        const email = await smtp.aguardar((m) => cabecalho(m.dados, 'Subject') === 'Quorinax - Complemento de cadastro');
        assert.deepEqual(email.rcptTo, [`<${paraEmpresa}>`]);
        assert.equal(email.mailFrom, `<${pessoal}>`);
        assert.match(textoBase64(email.dados), /^Complemento de cadastro\r?\n\r?\nO candidato .+ complementou o cadastro/);
        assert.equal(daPessoa("select b.nome || '|' || a.nome || '|' || f.contaCorrente_Numero from func_pensionistas f " +
            "join agencias a on a.id = f.idAgencia join bancos b on b.codigo = a.codBanco where f.nome = " +
            "'Joana Pensionista'"), 'Banco Bradesco|Cambuí|55443');
        assert.deepEqual(achados, { dadosPessoais: [], dependentes: [] });
        await fechar();
    });
});
