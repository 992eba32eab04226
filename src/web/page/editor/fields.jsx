// Inputs that commit their value when the user leaves them (or presses
// Enter): one change of the document, one step of undo, per committed edit.
// A cell with a problem is outlined, with the problem as its tooltip.

export function parseNumber(text) {
  const t = String(text).trim();
  if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t)) return null;
  return Number(t);
}

export function NumberField({ value, onCommit, place, problems, id, disabled }) {
  const problem = problems && place ? problems.get(place) : undefined;
  return (
    <input
      type="text"
      inputMode="decimal"
      class={"num" + (problem ? " problem" : "")}
      title={problem || ""}
      data-place={place}
      id={id}
      disabled={disabled}
      value={String(value)}
      onChange={(e) => {
        const v = parseNumber(e.currentTarget.value);
        if (v === null) e.currentTarget.value = String(value);
        else if (v !== value) onCommit(v);
      }}
      onKeyDown={(e) => e.key === "Enter" && e.currentTarget.blur()}
    />
  );
}

export function TextField({ value, onCommit, place, problems, id }) {
  const problem = problems && place ? problems.get(place) : undefined;
  return (
    <input
      type="text"
      class={"text" + (problem ? " problem" : "")}
      title={problem || ""}
      data-place={place}
      id={id}
      value={value}
      onChange={(e) => {
        const v = e.currentTarget.value;
        if (v !== value) onCommit(v);
      }}
      onKeyDown={(e) => e.key === "Enter" && e.currentTarget.blur()}
    />
  );
}
