/** Minutes and seconds of a time in ms: "0:07", "12:30" (tenths with `tenths`: "0:07.4"). */
export function clock_text(ms: number, tenths = false): string {
  const safe = Math.max(0, Number.isFinite(ms) ? ms : 0);
  const totalTenths = Math.floor(safe / 100);
  const seconds = Math.floor(totalTenths / 10);
  const text = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  return tenths ? `${text}.${totalTenths % 10}` : text;
}
