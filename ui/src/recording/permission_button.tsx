import { RotateCcw, ShieldCheck } from 'lucide-react';

/** In place of the capture buttons while the screen may not be captured. */
export function PermissionButton({ asked, onPress }: { readonly asked: boolean; readonly onPress: () => void }) {
  return (
    <button
      type="button"
      onClick={onPress}
      className="flex h-11 w-full items-center justify-center gap-2 rounded-lg bg-hud-accent text-sm font-semibold text-white hover:bg-hud-accent-hover [&_svg]:size-4.5"
    >
      {asked ? <RotateCcw /> : <ShieldCheck />}
      {asked ? 'Restart Vantorix' : 'Allow screen access'}
    </button>
  );
}
