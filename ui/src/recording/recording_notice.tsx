import { X } from 'lucide-react';
import { cn } from '../common/ui/cn';
import { HudIconButton, HudPanel } from '../common/ui/hud';

export interface RecordingNoticeProps {
  readonly text: string;
  readonly className?: string;
  readonly onDismiss: () => void;
}

/** Why a recording did not start, or went on without a source: wrapped whole, kept until dismissed. */
export function RecordingNotice({ text, className, onDismiss }: RecordingNoticeProps) {
  return (
    <HudPanel role="alert" data-recording-notice="" className={cn('flex items-start gap-1 py-1.5 pr-1 pl-3', className)}>
      <p className="min-w-0 flex-1 py-1 text-xs break-words whitespace-normal text-hud-record-fg">{text}</p>
      <HudIconButton title="Dismiss" onClick={onDismiss} className="shrink-0">
        <X />
      </HudIconButton>
    </HudPanel>
  );
}
