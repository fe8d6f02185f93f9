import type { SafeArea } from '../../edit_model/look/output_aspect';

/** The outline of what a platform's own controls leave clear, over the preview. */
export function SafeAreaGuide({ area }: { readonly area: SafeArea }) {
  const pct = (value: number) => `${(value * 100).toFixed(2)}%`;
  return (
    <div
      className="pointer-events-none absolute rounded-sm border-2 border-dashed border-white/80 shadow-[0_0_0_1px_rgba(0,0,0,0.35)]"
      style={{ top: pct(area.top), bottom: pct(area.bottom), left: pct(area.left), right: pct(area.right) }}
      data-safe-area
    >
      <span className="absolute top-1.5 left-1.5 max-w-[calc(100%-12px)] truncate rounded-sm bg-black/65 px-1.5 py-0.5 text-2xs font-medium text-white">Safe area · {area.label}</span>
    </div>
  );
}
