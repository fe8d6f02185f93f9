import {
  Bell,
  BookOpenText,
  Bot,
  BriefcaseBusiness,
  Captions,
  ChartColumn,
  HardDrive,
  Library,
  Link2,
  type LucideIcon,
  MessagesSquare,
  MonitorUp,
  Settings,
  ShieldCheck,
  Users,
} from 'lucide-react';
import type { AccountMenuIcon } from '../../cloud/account_menu_items';
import type { SidebarItemId } from '../../cloud/sidebar_items';

export const SIDEBAR_ICONS: Readonly<Record<SidebarItemId, LucideIcon>> = {
  clients: BriefcaseBusiness,
  record: MonitorUp,
  library: Library,
  reviews: MessagesSquare,
  recordingLinks: Link2,
  docs: BookOpenText,
  transcripts: Captions,
  analytics: ChartColumn,
};

export const ACCOUNT_MENU_ICONS: Readonly<Record<AccountMenuIcon, LucideIcon>> = {
  account: Settings,
  notifications: Bell,
  agents: Bot,
  storage: HardDrive,
  organization: Users,
  admin: ShieldCheck,
};
