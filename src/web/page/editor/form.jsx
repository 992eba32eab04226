// The side form of the selected node or pipe, with Japanese labels and units.
import { NumberField, TextField } from "./fields.jsx";

function Row({ label, unit, children }) {
  return (
    <tr>
      <th>{label}</th>
      <td>{children}</td>
      <td class="unit">{unit || ""}</td>
    </tr>
  );
}

export function NodeForm({ doc, index, change, problems, rename, remove, makeSupply }) {
  const n = doc.nodes[index];
  const at = (key) => `nodes:${index}:${key}`;
  const set = (key) => (v) => change((d) => (d.nodes[index][key] = v));
  const fg = doc.cond1.flow_given;
  const byPopulation = fg !== 1;
  const byFlow = fg !== 0;
  return (
    <div class="ed-form" id="ed-node-form">
      <h3>{index === 0 ? "節点（配水池・供給点）" : "節点"}</h3>
      <table>
        <tbody>
          <Row label="節点名">
            <TextField value={n.name} onCommit={(v) => rename(n.name, v)} place={at("name")} problems={problems} id="ed-node-name" />
          </Row>
          <Row label="地盤高" unit="m">
            <NumberField value={n.gh} onCommit={set("gh")} place={at("gh")} problems={problems} id="ed-node-gh" />
          </Row>
          {byPopulation ? (
            <>
              <Row label="現在人口" unit="人">
                <NumberField value={n.pop_now} onCommit={set("pop_now")} place={at("pop_now")} problems={problems} id="ed-node-pop-now" />
              </Row>
              <Row label="計画人口（増加分）" unit="人">
                <NumberField value={n.pop_future} onCommit={set("pop_future")} place={at("pop_future")} problems={problems} id="ed-node-pop-future" />
              </Row>
              <Row label="消火栓水量" unit="m3/日">
                <NumberField value={n.hydrant} onCommit={set("hydrant")} place={at("hydrant")} problems={problems} id="ed-node-hydrant" />
              </Row>
              <Row label="消火ケース" unit="番号">
                <NumberField value={n.fire_case} onCommit={set("fire_case")} place={at("fire_case")} problems={problems} id="ed-node-fire-case" />
              </Row>
              {doc.misc.map((m, k) => (
                <Row label={`雑給水 ${m.name} の数`}>
                  <NumberField
                    value={n.misc[k]}
                    onCommit={(v) => change((d) => (d.nodes[index].misc[k] = v))}
                    place={at(`misc.${k}`)}
                    problems={problems}
                  />
                </Row>
              ))}
            </>
          ) : null}
          {byFlow
            ? doc.cases.map((c, k) => (
                <Row label={`流量 ${c.name}`} unit="L/s">
                  <NumberField
                    value={n.flows[k]}
                    onCommit={(v) => change((d) => (d.nodes[index].flows[k] = v))}
                    place={at(`flows.${k}`)}
                    problems={problems}
                  />
                </Row>
              ))
            : null}
          <Row label="X" unit="m">
            <NumberField value={n.x} onCommit={set("x")} place={at("x")} problems={problems} id="ed-node-x" />
          </Row>
          <Row label="Y" unit="m">
            <NumberField value={n.y} onCommit={set("y")} place={at("y")} problems={problems} id="ed-node-y" />
          </Row>
        </tbody>
      </table>
      <div class="ed-form-actions">
        {index === 0 ? null : (
          <button type="button" id="ed-node-supply" onClick={makeSupply}>
            供給点にする
          </button>
        )}
        <button type="button" id="ed-node-delete" onClick={remove}>
          節点を削除
        </button>
      </div>
    </div>
  );
}

export function PipeForm({ doc, index, change, problems, remove, scaleFromPipe }) {
  const p = doc.pipes[index];
  const at = (key) => `pipes:${index}:${key}`;
  const designed = p.diam === 1 || p.diam === 10;
  const diamSelect = designed ? "1" : doc.diameters.some((d) => d.diam === p.diam) ? String(p.diam) : "other";
  return (
    <div class="ed-form" id="ed-pipe-form">
      <h3>
        管路 {p.a} － {p.b}
      </h3>
      <table>
        <tbody>
          <Row label="口径" unit="mm">
            <select
              id="ed-pipe-diam-choice"
              value={diamSelect}
              onChange={(e) => {
                const v = e.currentTarget.value;
                if (v !== "other") change((d) => (d.pipes[index].diam = Number(v)));
              }}
            >
              <option value="1">設計（計算で決める）</option>
              {doc.diameters.map((d) => (
                <option value={String(d.diam)}>{d.diam}</option>
              ))}
              <option value="other">その他</option>
            </select>
            <NumberField
              value={p.diam}
              onCommit={(v) => change((d) => (d.pipes[index].diam = v))}
              place={at("diam")}
              problems={problems}
              id="ed-pipe-diam"
            />
          </Row>
          <Row label="延長" unit="m">
            <NumberField
              value={p.len}
              onCommit={(v) => change((d) => (d.pipes[index].len = v))}
              place={at("len")}
              problems={problems}
              id="ed-pipe-len"
            />
          </Row>
          <Row label="管種">
            <select
              id="ed-pipe-type"
              value={String(p.type)}
              onChange={(e) => change((d) => (d.pipes[index].type = Number(e.currentTarget.value)))}
            >
              <option value="0">口径で決める</option>
              {doc.pipe_types.map((t, k) => (
                <option value={String(k + 1)}>{t.name}</option>
              ))}
            </select>
          </Row>
        </tbody>
      </table>
      <div class="ed-form-actions">
        <button type="button" id="ed-pipe-scale" onClick={scaleFromPipe} title="図上の長さとこの延長から縮尺を決めます">
          この延長で縮尺を決める
        </button>
        <button type="button" id="ed-pipe-delete" onClick={remove}>
          管路を削除
        </button>
      </div>
    </div>
  );
}
