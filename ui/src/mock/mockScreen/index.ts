// The mock interview screen: setup, waiting and running views over the practice controller.
//
//   <MockInterviewView mock={useMockInterview(...)} defaultLanguage hasProfile knowledgeBaseNames
//       onOpenSettings onClose speechAvailable? />
export { MockInterviewView, type MockInterviewViewProps } from "./MockInterviewView";
