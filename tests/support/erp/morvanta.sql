-- A stand-in for the ERP (Morvanta) that the protective-equipment requests talk to: its version and application
-- tables, the stock view, an error catalogue and the three packages the portal calls, as PL/pgSQL schemas. The
-- packages keep the requisition being built in the database session (custom settings "mrv.*"), as the ERP's packages
-- keep theirs in package variables. Not part of the product: the tests and scripts/demo load it into a database of
-- its own.
--
-- @ESQ@ is the schema of the ERP's tables and views (the instance prefix, or the ERP login's own schema when there is
-- no prefix); @PCK@ is put before each package schema's name (the prefix and "_", or nothing).
--
-- A product listed in mrv_produto_recusado is refused with its error code when a requisition item names it (also
-- when its quantity is changed); a requisition whose situacao is 'A' (attended in the ERP) refuses changes and
-- deletion.

create schema if not exists @ESQ@;
create table @ESQ@.mrv_aplicativo (id integer);
create table @ESQ@.mrv_versao_morvanta (cod_versao varchar(10));
insert into @ESQ@.mrv_versao_morvanta values ('5.19.00'), ('5.21.03');

create table @ESQ@.mrv_estoque (
    empresa varchar(3) not null,
    filial varchar(3) not null,
    cod_estoque varchar(2) not null,
    nome_deposito varchar(40) not null,
    produto varchar(20) not null,
    qtd_estoque numeric(12, 3) not null default 0
);
create view @ESQ@.vw_consulta_prod_kv9 as
    select filial, empresa, cod_estoque, nome_deposito, produto, qtd_estoque from @ESQ@.mrv_estoque;

create table @ESQ@.mrv_erro (cod_erro integer primary key, descricao varchar(2000) not null, solucao varchar(2000));
insert into @ESQ@.mrv_erro values
    (101, 'Empresa ou filial da requisição não informada.', 'Informe a empresa e a filial da requisição.'),
    (102, 'Aplicação da requisição não informada.', 'Informe o código da aplicação.'),
    (103, 'Requisitante não informado.', 'Informe o requisitante padrão nos parâmetros.'),
    (111, 'Produto não informado.', 'Informe o código do produto.'),
    (112, 'Depósito não informado.', 'Informe o depósito do item.'),
    (113, 'Quantidade requisitada inválida.', 'Informe uma quantidade maior que zero.'),
    (120, 'Produto bloqueado para requisição.', 'Desbloqueie o produto no cadastro de produtos.'),
    (201, 'Requisição não encontrada.', null),
    (202, 'Requisição já atendida.', 'Estorne o atendimento antes de alterá-la.'),
    (301, 'Tipo de atributo não informado.', null);
create table @ESQ@.mrv_produto_recusado (produto varchar(20) primary key, cod_erro integer not null);

create sequence @ESQ@.mrv_requisicao_seq;
create table @ESQ@.mrv_requisicao (
    requisicao varchar(8) primary key,
    empresa varchar(3) not null,
    filial varchar(3) not null,
    aplicacao varchar(6) not null,
    requisitante varchar(6),
    data_requisicao date,
    origem varchar(3),
    observacao varchar(2000),
    ndo varchar(6),
    situacao char(1) not null default 'P'
);
create table @ESQ@.mrv_requisicao_item (
    requisicao varchar(8) not null references @ESQ@.mrv_requisicao on delete cascade,
    indice integer not null,
    deposito varchar(2) not null,
    produto varchar(20) not null,
    qtd_requisitada numeric(12, 3) not null,
    complemento varchar(2000),
    observacao varchar(2000),
    unimed varchar(3),
    primary key (requisicao, indice)
);
create table @ESQ@.mrv_atributo_item (
    filial varchar(3),
    requisicao varchar(8) references @ESQ@.mrv_requisicao on delete cascade,
    deposito varchar(2),
    produto varchar(20),
    tipo_atributo varchar(8),
    conteudo varchar(254)
);

create schema @PCK@pck_mrv_base_integra;
create schema @PCK@pck_mrv_requisicao;
create schema @PCK@pck_mrv_atributo;

-- Package state.
create function @PCK@pck_mrv_base_integra.estado(chave text) returns text language sql as
$$ select coalesce(current_setting('mrv.' || chave, true), '') $$;
create function @PCK@pck_mrv_base_integra.guardar(chave text, valor text) returns void language sql as
$$ select set_config('mrv.' || chave, coalesce(valor, ''), false); $$;
-- Records the error for GETERROFORMATADO and answers its code.
create function @PCK@pck_mrv_base_integra.erro(codigo integer) returns integer language plpgsql as $$
begin
    perform @PCK@pck_mrv_base_integra.guardar('erro', codigo::text);
    return codigo;
end $$;
create function @PCK@pck_mrv_base_integra.geterroformatado(out nerro integer, out strdscerro varchar,
                                                           out strdscsolucao varchar) language plpgsql as $$
begin
    nerro := nullif(@PCK@pck_mrv_base_integra.estado('erro'), '')::integer;
    select descricao, solucao into strdscerro, strdscsolucao from @ESQ@.mrv_erro where cod_erro = nerro;
end $$;

create function @PCK@pck_mrv_requisicao.resetdadosgeraisreq() returns void language plpgsql as $$
declare
    chave text;
begin
    foreach chave in array array['empresa', 'filial', 'aplicacao', 'requisitante', 'data', 'origem', 'obs', 'ndo',
                                 'requisicao', 'indice', 'erro'] loop
        perform @PCK@pck_mrv_base_integra.guardar(chave, '');
    end loop;
end $$;
create function @PCK@pck_mrv_requisicao.setempresa(strempresa varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('empresa', strempresa) $$;
create function @PCK@pck_mrv_requisicao.setfilial(strfilial varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('filial', strfilial) $$;
create function @PCK@pck_mrv_requisicao.setaplicacao(straplicacao varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('aplicacao', straplicacao) $$;
create function @PCK@pck_mrv_requisicao.setrequisitante(strrequisitante varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('requisitante', strrequisitante) $$;
create function @PCK@pck_mrv_requisicao.setdatarequisicao(dtrequisicao date) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('data', dtrequisicao::text) $$;
create function @PCK@pck_mrv_requisicao.setorigem(strorigem varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('origem', strorigem) $$;
create function @PCK@pck_mrv_requisicao.setobservacaoreq(strobservacao varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('obs', strobservacao) $$;
create function @PCK@pck_mrv_requisicao.setndo(strndo varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('ndo', strndo) $$;

create function @PCK@pck_mrv_requisicao.gerarequisicao(out ncoderro integer) language plpgsql as $$
declare
    e constant text := @PCK@pck_mrv_base_integra.estado('empresa');
    f constant text := @PCK@pck_mrv_base_integra.estado('filial');
    codigo text;
begin
    if e = '' or f = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(101);
    elsif @PCK@pck_mrv_base_integra.estado('aplicacao') = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(102);
    elsif @PCK@pck_mrv_base_integra.estado('requisitante') = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(103);
    else
        codigo := lpad(nextval('@ESQ@.mrv_requisicao_seq')::text, 8, '0');
        insert into @ESQ@.mrv_requisicao (requisicao, empresa, filial, aplicacao, requisitante, data_requisicao,
                                          origem, observacao, ndo)
        values (codigo, e, f, @PCK@pck_mrv_base_integra.estado('aplicacao'),
                @PCK@pck_mrv_base_integra.estado('requisitante'),
                nullif(@PCK@pck_mrv_base_integra.estado('data'), '')::date,
                @PCK@pck_mrv_base_integra.estado('origem'), nullif(@PCK@pck_mrv_base_integra.estado('obs'), ''),
                nullif(@PCK@pck_mrv_base_integra.estado('ndo'), ''));
        perform @PCK@pck_mrv_base_integra.guardar('requisicao', codigo);
        perform @PCK@pck_mrv_base_integra.guardar('indice', '0');
        ncoderro := 0;
    end if;
end $$;
create function @PCK@pck_mrv_requisicao.getrequisicao(out strrequisicao varchar) language sql as
$$ select @PCK@pck_mrv_base_integra.estado('requisicao') $$;

create function @PCK@pck_mrv_requisicao.incindiceitem() returns void language plpgsql as $$
declare
    chave text;
begin
    perform @PCK@pck_mrv_base_integra.guardar('indice',
        (coalesce(nullif(@PCK@pck_mrv_base_integra.estado('indice'), ''), '0')::integer + 1)::text);
    foreach chave in array array['qtd', 'deposito', 'produto', 'complemento', 'obsitem', 'unimed'] loop
        perform @PCK@pck_mrv_base_integra.guardar(chave, '');
    end loop;
end $$;
create function @PCK@pck_mrv_requisicao.setqtdreq(nqtdrequisitada float8) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('qtd', nqtdrequisitada::text) $$;
create function @PCK@pck_mrv_requisicao.setdeposito(strdeposito varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('deposito', strdeposito) $$;
create function @PCK@pck_mrv_requisicao.setproduto(strproduto varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('produto', strproduto) $$;
create function @PCK@pck_mrv_requisicao.setcomplementoprod(strcomplemento varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('complemento', strcomplemento) $$;
create function @PCK@pck_mrv_requisicao.setobsitem(strobservacao varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('obsitem', strobservacao) $$;
create function @PCK@pck_mrv_requisicao.setunimed(strunimed varchar) returns void language sql as
$$ select @PCK@pck_mrv_base_integra.guardar('unimed', strunimed) $$;

create function @PCK@pck_mrv_requisicao.geraitemrequisicao(out ncoderro integer) language plpgsql as $$
declare
    v_req constant text := @PCK@pck_mrv_base_integra.estado('requisicao');
    v_produto constant text := @PCK@pck_mrv_base_integra.estado('produto');
    v_deposito constant text := @PCK@pck_mrv_base_integra.estado('deposito');
    v_qtd constant numeric := nullif(@PCK@pck_mrv_base_integra.estado('qtd'), '')::numeric;
    recusa integer;
begin
    select cod_erro into recusa from @ESQ@.mrv_produto_recusado r where r.produto = v_produto;
    if not exists (select 1 from @ESQ@.mrv_requisicao r where r.requisicao = v_req) then
        ncoderro := @PCK@pck_mrv_base_integra.erro(201);
    elsif v_produto = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(111);
    elsif v_deposito = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(112);
    elsif v_qtd is null or v_qtd <= 0 then
        ncoderro := @PCK@pck_mrv_base_integra.erro(113);
    elsif recusa is not null then
        ncoderro := @PCK@pck_mrv_base_integra.erro(recusa);
    else
        insert into @ESQ@.mrv_requisicao_item values
            (v_req, @PCK@pck_mrv_base_integra.estado('indice')::integer, v_deposito, v_produto, v_qtd,
             nullif(@PCK@pck_mrv_base_integra.estado('complemento'), ''),
             nullif(@PCK@pck_mrv_base_integra.estado('obsitem'), ''),
             nullif(@PCK@pck_mrv_base_integra.estado('unimed'), ''));
        ncoderro := 0;
    end if;
end $$;

create function @PCK@pck_mrv_requisicao.alteraitemrequisicao(strempresa varchar, strfilial varchar,
                                                             strrequisicao varchar, strdeposito varchar,
                                                             strproduto varchar, nqtdalterada float8,
                                                             out ncoderro integer) language plpgsql as $$
declare
    situacao_atual char(1);
    recusa integer;
begin
    select r.situacao into situacao_atual from @ESQ@.mrv_requisicao r
     where r.requisicao = strrequisicao and r.empresa = strempresa and r.filial = strfilial;
    select cod_erro into recusa from @ESQ@.mrv_produto_recusado where produto = strproduto;
    if situacao_atual is null or not exists (select 1 from @ESQ@.mrv_requisicao_item i
                                              where i.requisicao = strrequisicao and i.deposito = strdeposito
                                                and i.produto = strproduto) then
        ncoderro := @PCK@pck_mrv_base_integra.erro(201);
    elsif situacao_atual = 'A' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(202);
    elsif recusa is not null then
        ncoderro := @PCK@pck_mrv_base_integra.erro(recusa);
    else
        update @ESQ@.mrv_requisicao_item i set qtd_requisitada = nqtdalterada
         where i.requisicao = strrequisicao and i.deposito = strdeposito and i.produto = strproduto;
        ncoderro := 0;
    end if;
end $$;

create function @PCK@pck_mrv_requisicao.excluirrequisicao(strfilial varchar, strrequisicao varchar,
                                                          out ncoderro integer) language plpgsql as $$
declare
    situacao_atual char(1);
begin
    if coalesce(strrequisicao, '') = '' then
        ncoderro := 0; -- nothing to delete
        return;
    end if;
    select r.situacao into situacao_atual from @ESQ@.mrv_requisicao r
     where r.requisicao = strrequisicao and r.filial = strfilial;
    if situacao_atual is null then
        ncoderro := @PCK@pck_mrv_base_integra.erro(201);
    elsif situacao_atual = 'A' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(202);
    else
        delete from @ESQ@.mrv_requisicao r where r.requisicao = strrequisicao;
        ncoderro := 0;
    end if;
end $$;

-- Attending, reversing, cancelling and returning (the portal does not call them).
create function @PCK@pck_mrv_requisicao.geragrupooperacaohist(out ncoderro integer) language sql as $$ select 0 $$;
create function @PCK@pck_mrv_requisicao.atenderitemrequisicao(strempresa varchar, strfilial varchar,
        strrequisicao varchar, strdeposito varchar, strproduto varchar, dtatendimento date, nqtdatendimento float8,
        strunimed varchar, strresponsavel varchar, out ncoderro integer) language plpgsql as $$
begin
    update @ESQ@.mrv_requisicao set situacao = 'A' where requisicao = strrequisicao;
    ncoderro := case when found then 0 else @PCK@pck_mrv_base_integra.erro(201) end;
end $$;
create function @PCK@pck_mrv_requisicao.estornaratendimento(strempresa varchar, strfilial varchar,
        strrequisicao varchar, strdeposito varchar, strproduto varchar, dtestorno date, nqtdestorno float8,
        strunimed varchar, nseqatendimento integer, out ncoderro integer) language plpgsql as $$
begin
    update @ESQ@.mrv_requisicao set situacao = 'P' where requisicao = strrequisicao;
    ncoderro := case when found then 0 else @PCK@pck_mrv_base_integra.erro(201) end;
end $$;
create function @PCK@pck_mrv_requisicao.cancelarequisicao(strempresa varchar, strfilial varchar,
        strrequisicao varchar, out ncoderro integer) language plpgsql as $$
begin
    update @ESQ@.mrv_requisicao set situacao = 'C' where requisicao = strrequisicao;
    ncoderro := case when found then 0 else @PCK@pck_mrv_base_integra.erro(201) end;
end $$;
create function @PCK@pck_mrv_requisicao.devolveritem(strempresa varchar, strfilial varchar, strrequisicao varchar,
        strdeposito varchar, strdepositodev varchar, strproduto varchar, dtdevolucao date, nqtddevolucao float8,
        strndo varchar, strunimed varchar, strresponsavel varchar, out ncoderro integer, out nseqdevolucao integer)
        language plpgsql as $$
begin
    ncoderro := case when exists (select 1 from @ESQ@.mrv_requisicao where requisicao = strrequisicao) then 0
                     else @PCK@pck_mrv_base_integra.erro(201) end;
    nseqdevolucao := 1;
end $$;

create function @PCK@pck_mrv_atributo.inseriratributoitensreq(strfilial varchar, strrequisicao varchar,
        strdeposito varchar, strproduto varchar, strtipoatributo varchar, strconteudoatributo varchar,
        out ncoderro integer) language plpgsql as $$
begin
    if coalesce(strtipoatributo, '') = '' then
        ncoderro := @PCK@pck_mrv_base_integra.erro(301);
    else
        insert into @ESQ@.mrv_atributo_item values (strfilial, strrequisicao, strdeposito, strproduto,
                                                    strtipoatributo, strconteudoatributo);
        ncoderro := 0;
    end if;
end $$;
