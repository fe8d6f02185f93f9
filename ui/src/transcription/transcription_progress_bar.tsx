import { cn } from '../common/ui/cn';
import { progress_percent, type TranscriptionProgress } from './transcription_model';

/** Filled to the event's fraction, or a pulsing third while the stage has none. */
export function TranscriptionProgressBar({ event, className }: { readonly event: TranscriptionProgress | null; readonly className?: string }) {
  const percent = progress_percent(event);
  return (
    <div className={cn('h-1.5 w-full overflow-hidden rounded-full bg-surface-sunken', className)} data-transcription-bar={percent === null ? 'pulse' : Math.round(percent)}>
      {percent === null ? (
        <div className="h-full w-1/3 animate-pulse rounded-full bg-primary" />
      ) : (
        <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
      )}
    </div>
  );
}
