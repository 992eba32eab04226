// The tables of the document (conditions, population table, load cases,
// pipe types, diameters and prices, sizing data, miscellaneous water,
// pressure-change points, design pressures of 最適化), editable, rows added
// and removed; and the node
// table and loop list the document runs with, shown read-only.
import { NumberField, TextField } from "./fields.jsx";

// A table of rows: columns {key, label, unit, text?}; a key may be
// "prices.2" for an element of a list in the row.
function get(row, key) {
  const [k, i] = key.split(".");
  return i === undefined ? row[k] : row[k][Number(i)];
}
function set(row, key, v) {
  const [k, i] = key.split(".");
  if (i === undefined) row[k] = v;
  else row[k][Number(i)] = v;
}

function RowsTable({ name, caption, columns, rows, change, problems, newRow, fixedRows }) {
  return (
    <section class="ed-table" data-table={name}>
      <h3>{caption}</h3>
      <table>
        <thead>
          <tr>
            <th>No.</th>
            {columns.map((c) => (
              <th>
                {c.label}
                {c.unit ? <br /> : null}
                {c.unit ? <small>({c.unit})</small> : null}
              </th>
            ))}
            <th></th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r, i) => (
            <tr>
              <td class="no">{i + 1}</td>
              {columns.map((c) => {
                const place = `${name}:${i}:${c.key}`;
                const commit = (v) => change((d) => set(d[name][i], c.key, v));
                return (
                  <td>
                    {c.text ? (
                      <TextField value={get(r, c.key)} onCommit={commit} place={place} problems={problems} />
                    ) : (
                      <NumberField value={get(r, c.key)} onCommit={commit} place={place} problems={problems} />
                    )}
                  </td>
                );
              })}
              <td>
                {fixedRows ? null : (
                  <button type="button" class="row-remove" title="行を削除" onClick={() => change((d) => d[name].splice(i, 1), name)}>
                    －
                  </button>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {fixedRows ? null : (
        <button type="button" class="row-add" onClick={() => change((d) => d[name].push(newRow(d)), name)}>
          ＋ 行を追加
        </button>
      )}
    </section>
  );
}

// One group of single values (a section of calculation conditions).
function ValuesTable({ name, caption, fields, values, change, problems }) {
  return (
    <section class="ed-table" data-table={name}>
      <h3>{caption}</h3>
      <table class="values">
        <tbody>
          {fields.map((f) => (
            <tr>
              <th>{f.label}</th>
              <td>
                <NumberField
                  value={values[f.key]}
                  onCommit={(v) => change((d) => (d[name][f.key] = v))}
                  place={`${name}:0:${f.key}`}
                  problems={problems}
                />
              </td>
              <td class="unit">{f.unit || ""}</td>
              <td class="hint">{f.hint || ""}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

export function Tables({ doc, change, problems }) {
  const nt = doc.pipe_types.length;
  const priceCols = [{ key: "prices.0", label: "管種なし", unit: "円/m" }].concat(
    doc.pipe_types.map((t, i) => ({ key: `prices.${i + 1}`, label: t.name || `管種${i + 1}`, unit: "円/m" }))
  );
  return (
    <div id="ed-tables">
      <section class="ed-table" data-table="title">
        <h3>表題</h3>
        <TextField value={doc.title} onCommit={(v) => change((d) => (d.title = v))} place="title:0:title" problems={problems} id="ed-title" />
      </section>
      <ValuesTable
        name="cond1"
        caption="計算条件 1"
        values={doc.cond1}
        change={change}
        problems={problems}
        fields={[
          { key: "flow_given", label: "流量の与え方", hint: "0=人口から 1=節点ごとに与える 2=両方" },
          { key: "diam_given", label: "口径の与え方", hint: "0=計算で決める 1=与える" },
          { key: "diam_floor", label: "検討口径の下限", unit: "mm" },
          { key: "diam_min", label: "最小口径", unit: "mm" },
          { key: "show_progress", label: "経過表示", hint: "0=しない" },
          { key: "print_opt", label: "印刷区分", hint: "1〜5" },
          { key: "stmt_opt", label: "給水量調書", hint: "0=出さない" },
          { key: "echo_input", label: "入力チェック", hint: "0=なし 1=確認あり 2=確認少なめ" },
          { key: "piping", label: "配管", hint: "0" },
          { key: "rep_to_file", label: "結果出力", hint: "1=ファイル その他=印刷" },
        ]}
      />
      <ValuesTable
        name="cond2"
        caption="計算条件 2"
        values={doc.cond2}
        change={change}
        problems={problems}
        fields={[
          { key: "conv_tol", label: "収束限度", unit: "m" },
          { key: "hwl", label: "配水池 HWL", unit: "m" },
          { key: "lwl", label: "配水池 LWL", unit: "m" },
        ]}
      />
      <ValuesTable
        name="domestic"
        caption="家庭用水量"
        values={doc.domestic}
        change={change}
        problems={problems}
        fields={[
          { key: "unit_supply", label: "1人1日給水量", unit: "L" },
          { key: "peak_ratio", label: "管網の時間係数" },
        ]}
      />
      <RowsTable
        name="pop_table"
        caption="人口別時間係数"
        rows={doc.pop_table}
        change={change}
        problems={problems}
        columns={[
          { key: "pop", label: "人口", unit: "人" },
          { key: "ratio", label: "時間係数" },
        ]}
        newRow={(d) => ({ pop: d.pop_table.length ? d.pop_table[d.pop_table.length - 1].pop : 0, ratio: 1 })}
      />
      <RowsTable
        name="cases"
        caption="ケース（1=平常時、2以降=火災時）と仮口径・仮動水勾配"
        rows={doc.cases}
        change={change}
        problems={problems}
        columns={[
          { key: "name", label: "ケース名", text: true },
          { key: "prov_diam", label: "仮口径", unit: "mm" },
          { key: "prov_grad", label: "仮動水勾配", unit: "‰" },
        ]}
        newRow={(d) => ({ name: `火災時${d.cases.length}`, prov_diam: 150, prov_grad: 10 })}
      />
      <RowsTable
        name="pipe_types"
        caption="管種"
        rows={doc.pipe_types}
        change={change}
        problems={problems}
        columns={[
          { key: "name", label: "管種名", text: true },
          { key: "dmin", label: "最小口径（含む）", unit: "mm" },
          { key: "dmax", label: "最大口径（含まない）", unit: "mm" },
        ]}
        newRow={() => ({ name: `管種${nt + 1}`, dmin: 0, dmax: 0 })}
      />
      <RowsTable
        name="diameters"
        caption="標準口径・単価と口径範囲"
        rows={doc.diameters}
        change={change}
        problems={problems}
        columns={[
          { key: "diam", label: "標準口径", unit: "mm" },
          ...priceCols,
          { key: "lo", label: "範囲の下限（含む）", unit: "mm" },
          { key: "hi", label: "範囲の上限（含まない）", unit: "mm" },
        ]}
        newRow={(d) => ({ diam: 0, prices: d.pipe_types.map(() => 0).concat([0]), lo: 0, hi: 0 })}
      />
      <RowsTable
        name="misc"
        caption="雑給水の種別"
        rows={doc.misc}
        change={change}
        problems={problems}
        columns={[
          { key: "name", label: "名称", text: true },
          { key: "unit", label: "単位水量", unit: "L/日" },
        ]}
        newRow={(d) => ({ name: `雑給水${d.misc.length + 1}`, unit: 0 })}
      />
      <RowsTable
        name="press"
        caption="加減圧点（正=ブースターポンプ、負=減圧弁）"
        rows={doc.press}
        change={change}
        problems={problems}
        columns={[
          { key: "node", label: "節点", text: true },
          { key: "head", label: "加減圧", unit: "m" },
        ]}
        newRow={(d) => ({ node: d.nodes.length > 1 ? d.nodes[1].name : "", head: 0 })}
      />
      <RowsTable
        name="design_pressure"
        caption="設計水圧（最適化がケースごとに保つ有効水頭。表にないケースはケース 1 が 15 m、ほかは 0 m）"
        rows={doc.design_pressure || []}
        change={(f, r) => change((d) => ((d.design_pressure = d.design_pressure || []), f(d)), r)}
        problems={problems}
        columns={[
          { key: "case", label: "ケース" },
          { key: "head", label: "有効水頭", unit: "m" },
        ]}
        newRow={(d) => ({ case: Math.min(d.design_pressure.length + 1, Math.max(1, d.cases.length)), head: 15 })}
      />
      <RowsTable
        name="pressure_exempt"
        caption="設計水圧対象外（最適化が水圧を見ない節点）"
        rows={doc.pressure_exempt || []}
        change={(f, r) => change((d) => ((d.pressure_exempt = d.pressure_exempt || []), f(d)), r)}
        problems={problems}
        columns={[{ key: "node", label: "節点", text: true }]}
        newRow={(d) => ({ node: d.nodes.length ? d.nodes[0].name : "" })}
      />
    </div>
  );
}

// The node table and the loop list the document runs with, as the data file
// holds them: made from the pipes, for reading only.
export function DerivedTables({ tables, typed }) {
  if (!tables) return <div id="ed-derived">節点表と管網は、問題が解消すると表示されます。</div>;
  const slot = (r, k) => (r.succ[k] ? `${r.succ[k]} ${r.diam[k]} ${r.len[k]}${typed ? " " + r.type[k] : ""}` : "");
  return (
    <div id="ed-derived">
      <section class="ed-table">
        <h3>節点表（管路から作成、参照のみ）</h3>
        <table id="ed-node-table">
          <thead>
            <tr>
              <th>節点</th>
              <th>後続点1 口径 距離{typed ? " 管種" : ""}</th>
              <th>後続点2</th>
              <th>後続点3</th>
              <th>入</th>
              <th>出</th>
            </tr>
          </thead>
          <tbody>
            {tables.rows.map((r) => (
              <tr>
                <td>{r.name}</td>
                <td>{slot(r, 0)}</td>
                <td>{slot(r, 1)}</td>
                <td>{slot(r, 2)}</td>
                <td>{r.in}</td>
                <td>{r.out}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      <section class="ed-table">
        <h3>管網（閉管路 {tables.closed}、開路線 {tables.loops.length - tables.closed}）</h3>
        <ol id="ed-loop-list">
          {tables.loops.map((w, i) => (
            <li>
              {w.length > 1 && w[0] === w[w.length - 1] ? `管網${i + 1}（閉）: ` : `${i + 1}（開）: `}
              {w.join(" → ")}
            </li>
          ))}
        </ol>
      </section>
    </div>
  );
}
