import { Play, RotateCcw } from 'lucide-react';
import { Button } from '../../common/ui/button';

/** The button's side, in CSS pixels. */
export const CENTER_PLAY_BUTTON_SIZE = 64;

export interface CenterPlayButtonProps {
  /** Playback stopped at the end of the edit: the button starts it again from the beginning. */
  readonly ended: boolean;
  readonly onClick: () => void;
}

/**
 * The large play button in the middle of the paused picture, "Replay" once playback reached the
 * end. Only the button itself takes the pointer, so the rest of the picture stays selectable.
 */
export function CenterPlayButton({ ended, onClick }: CenterPlayButtonProps) {
  const label = ended ? 'Replay' : 'Play';
  return (
    <div className="pointer-events-none absolute inset-0 flex items-center justify-center" data-center-play>
      <Button
        variant="ghost"
        aria-label={label}
        title={label}
        onClick={onClick}
        style={{ width: CENTER_PLAY_BUTTON_SIZE, height: CENTER_PLAY_BUTTON_SIZE }}
        className="pointer-events-auto rounded-full bg-black/55 text-white shadow-dialog ring-1 ring-white/20 backdrop-blur-sm hover:bg-black/70 hover:text-white [&_svg]:size-7"
        data-center-play-button
      >
        {ended ? <RotateCcw /> : <Play className="translate-x-0.5 fill-current" />}
      </Button>
    </div>
  );
}
