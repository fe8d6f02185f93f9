// The thread that reads a logs file: the page hands it the file's bytes as they arrive and gets
// back runs of whole events, then the file's other members.
import { open_logs_reader, type ReaderMessage, type ReaderRequest } from './logs_reader';

interface WorkerScope {
  onmessage: ((event: MessageEvent<ReaderRequest>) => void) | null;
  postMessage(message: ReaderMessage, transfer: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;
const reader = open_logs_reader((message, transfer) => scope.postMessage(message, transfer));
scope.onmessage = (event) => (event.data.kind === 'bytes' ? reader.push(event.data.bytes) : reader.end());
