import {
  AudioLines,
  Bot,
  Info,
  Keyboard,
  KeyRound,
  Languages,
  Layers,
  ListChecks,
  type LucideIcon,
  Server,
  SlidersHorizontal,
  Timer,
  User,
} from 'lucide-react';

export interface SettingsSection {
  readonly id: string;
  readonly label: string;
  readonly icon: LucideIcon;
}

/** The settings screen's sections, in the order of its list and its page. */
export const SETTINGS_SECTIONS: readonly SettingsSection[] = [
  { id: 'general', label: 'General', icon: SlidersHorizontal },
  { id: 'self-timer', label: 'Self-timer', icon: Timer },
  { id: 'capture-stack', label: 'Preview stack', icon: Layers },
  { id: 'shortcuts', label: 'Keyboard shortcuts', icon: KeyRound },
  { id: 'transcription', label: 'Transcription', icon: Languages },
  { id: 'keystrokes', label: 'Keystrokes', icon: Keyboard },
  { id: 'sop', label: 'SOP capture', icon: ListChecks },
  { id: 'agents', label: 'AI agents', icon: Bot },
  { id: 'ai-voice', label: 'AI voice', icon: AudioLines },
  { id: 'account', label: 'Account', icon: User },
  { id: 'server', label: 'Server', icon: Server },
  { id: 'about', label: 'About', icon: Info },
];

/** The storage block lives inside the account section. */
const BLOCKS_IN_SECTIONS: Readonly<Record<string, string>> = { storage: 'account' };

/** The section the screen opens at: a known section (or block), else none, which is the top. */
export function settings_section_to_open(section: string | undefined): string | null {
  if (section === undefined) return null;
  if (section in BLOCKS_IN_SECTIONS) return section;
  return SETTINGS_SECTIONS.some((known) => known.id === section) ? section : null;
}

/** The list entry that shows as current for an opened section or block. */
export function settings_list_entry(opened: string | null): string {
  if (opened === null) return SETTINGS_SECTIONS[0]!.id;
  return BLOCKS_IN_SECTIONS[opened] ?? opened;
}
