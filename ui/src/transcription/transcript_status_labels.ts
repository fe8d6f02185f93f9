import { CircleCheck, Clock3, FileText, type LucideIcon } from 'lucide-react';

export type TranscriptStatus = 'done' | 'pending' | 'too_large' | 'error' | 'none';

export interface TranscriptStatusLabel {
  readonly label: string;
  readonly icon: LucideIcon;
  /** The pill's colours, from the design tokens. */
  readonly className: string;
}

/** How a cloud video's transcript status is shown. */
export const TRANSCRIPT_STATUS_LABELS: Readonly<Record<TranscriptStatus, TranscriptStatusLabel>> = {
  done: { label: 'Ready', icon: CircleCheck, className: 'bg-success-soft text-success-soft-fg' },
  pending: { label: 'Processing', icon: Clock3, className: 'bg-warning-soft text-warning-soft-fg' },
  too_large: { label: 'Audio too large', icon: FileText, className: 'bg-neutral-soft text-neutral-soft-fg' },
  error: { label: 'Needs attention', icon: FileText, className: 'bg-danger-soft text-danger-soft-fg' },
  none: { label: 'Not generated', icon: FileText, className: 'bg-neutral-soft text-neutral-soft-fg' },
};
