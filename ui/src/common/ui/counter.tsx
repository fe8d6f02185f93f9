/** One figure of a dashboard with its label. */
export function Counter({ label, value }: { readonly label: string; readonly value: number }) {
  return (
    <div className="rounded-xl border border-line bg-surface px-5 py-4 shadow-xs" data-counter={label}>
      <p className="text-xs font-medium text-fg-subtle">{label}</p>
      <p className="mt-1 text-2xl font-semibold tabular-nums text-fg">{value.toLocaleString()}</p>
    </div>
  );
}
